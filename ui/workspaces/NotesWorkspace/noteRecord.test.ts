// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { loadNotes, NOTES_KEY } from './noteRecord';

beforeEach(() => localStorage.clear());

describe('the notes log', () => {
  it('reads notes by type, skipping a blank title', () => {
    localStorage.setItem(NOTES_KEY, JSON.stringify([{ id: 'n1', title: 'Hek', body: {}, category: 'SYSTEM', updatedAt: '1/2/2026' }, { title: '' }]));
    expect(loadNotes().records).toEqual([{ id: 'n1', title: 'Hek', body: '', category: 'SYSTEM', updatedAt: '1/2/2026' }]);
  });
});

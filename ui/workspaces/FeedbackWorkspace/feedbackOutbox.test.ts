// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { addToOutbox, deleteFromOutbox, OUTBOX_KEY, readOutbox } from './feedbackOutbox';
import { createReport, EMPTY_REPORT_FORM } from './feedbackReport';

const report = (id: string, title = `Report ${id}`) =>
  createReport({ ...EMPTY_REPORT_FORM, title, details: 'Details long enough.' }, undefined, undefined, new Date(0), id);

beforeEach(() => localStorage.clear());

describe('feedback outbox', () => {
  it('keeps the newest 25, replaces a report with the same ID and deletes by ID', () => {
    for (let index = 1; index <= 26; index += 1) addToOutbox(report(String(index)));
    let ids = readOutbox().map((saved) => saved.id);
    expect(ids).toHaveLength(25);
    expect(ids[0]).toBe('26');
    expect(ids).not.toContain('1');

    addToOutbox(report('10', 'Edited'));
    ids = readOutbox().map((saved) => saved.id);
    expect(ids.filter((id) => id === '10')).toHaveLength(1);
    expect(readOutbox()[0]).toMatchObject({ id: '10', title: 'Edited' });

    deleteFromOutbox('26');
    expect(readOutbox().map((saved) => saved.id)).not.toContain('26');
  });

  it.each([['{broken'], ['{"a":1}'], ['null']])('reads %s as empty and starts a new list at the next save', (stored) => {
    localStorage.setItem(OUTBOX_KEY, stored);
    expect(readOutbox()).toEqual([]);
    addToOutbox(report('new'));
    expect(readOutbox().map((saved) => saved.id)).toEqual(['new']);
  });

  it('skips non-objects and reads stored fields by type', () => {
    localStorage.setItem(OUTBOX_KEY, JSON.stringify([7, null, 'x', { id: 'old', title: {}, createdAt: 'yesterday', includeCharacterName: 'yes', verifiedSkillPoints: 'lots' }]));
    expect(readOutbox()).toEqual([
      expect.objectContaining({ id: 'old', title: '', createdAt: 'yesterday', includeCharacterName: false, verifiedSkillPoints: 0 }),
    ]);
  });
});

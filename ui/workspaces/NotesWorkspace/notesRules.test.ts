import { describe, expect, it } from 'vitest';
import { editNote, noteForm } from './notesRules';

describe('editing a note', () => {
  it('takes the form’s values and a new time, keeping its ID and other fields', () => {
    const note = { id: 'n1', category: 'SYSTEM', title: 'Hek markte', body: 'Cheap ammo.', updatedAt: 'yesterday', pinned: true };
    const savedAt = new Date('2026-12-15T12:00:00.000Z');
    expect(editNote(note, { ...noteForm(note), title: 'Hek market' }, savedAt)).toEqual({
      ...note, title: 'Hek market', updatedAt: savedAt.toLocaleString(),
    });
    expect(editNote(note, { ...noteForm(note), title: ' ' }, savedAt)).toBeUndefined();
  });
});

// NOTES without React: a new note from the form, and the in-memory list filter.
import { DEFAULT_NOTE_CATEGORY, type NoteRecord } from './noteRecord';

export interface NoteForm {
  category: string;
  title: string;
  body: string;
}

export const EMPTY_NOTE_FORM: NoteForm = { category: DEFAULT_NOTE_CATEGORY, title: '', body: '' };

/** The note to save, or undefined when the title is blank after trimming. Title and body stay as typed. */
export function createNote(form: NoteForm, savedAt: Date, id: string): NoteRecord | undefined {
  if (form.title.trim() === '') return undefined;
  return { id, category: form.category, title: form.title, body: form.body, updatedAt: savedAt.toLocaleString() };
}

export const ALL_CATEGORIES = 'ALL CATEGORIES';

/** Notes whose category matches and whose title, body or category holds the text (any case). */
export function filterNotes(notes: readonly NoteRecord[], text: string, category: string): readonly NoteRecord[] {
  const needle = text.trim().toLocaleLowerCase();
  if (needle === '' && category === ALL_CATEGORIES) return notes;
  return notes.filter(
    (note) =>
      (category === ALL_CATEGORIES || note.category === category) &&
      (needle === '' || `${note.title}\n${note.body}\n${note.category}`.toLocaleLowerCase().includes(needle)),
  );
}

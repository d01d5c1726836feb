// NOTES without React: a new note from the form or one edited through it, and
// the in-memory list filter.
import { createLogFilter } from '../../shell/logs/logFilter';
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

/** The form filled with a saved note, to edit it. */
export function noteForm(note: NoteRecord): NoteForm {
  return { category: note.category, title: note.title, body: note.body };
}

/** The note with the form's values and a new `updatedAt`, keeping its ID and other fields; undefined for a blank title. */
export function editNote(note: NoteRecord, form: NoteForm, savedAt: Date): NoteRecord | undefined {
  if (form.title.trim() === '') return undefined;
  return { ...note, category: form.category, title: form.title, body: form.body, updatedAt: savedAt.toLocaleString() };
}

export const ALL_CATEGORIES = 'ALL CATEGORIES';

const byNoteText = createLogFilter<NoteRecord>((note) => `${note.title}\n${note.body}\n${note.category}`);

/** Notes whose category matches and whose title, body or category holds the text (any case). */
export function filterNotes(notes: readonly NoteRecord[], text: string, category: string): readonly NoteRecord[] {
  return byNoteText(notes, text, category === ALL_CATEGORIES ? undefined : (note) => note.category === category);
}

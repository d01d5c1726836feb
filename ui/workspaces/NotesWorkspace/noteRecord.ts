// One note of the local knowledge base, read leniently from storage.
import { copyOwnFields, textField } from '../../core/storage/lenientRecord';
import { readLocalLog, writeLocalLog, type StoredList } from '../../core/storage/localLog';
import { isPlainObject } from '../../core/storage/storage';

export const NOTE_CATEGORIES = ['SYSTEM', 'SHIP', 'FIT', 'MINING', 'COMBAT SITE', 'WORMHOLE', 'GENERAL'] as const;
export const DEFAULT_NOTE_CATEGORY = 'GENERAL';

export interface NoteRecord {
  id: string;
  category: string;
  title: string;
  body: string;
  /** Local date-time text in the user's locale at saving, shown as stored. */
  updatedAt: string;
  [field: string]: unknown;
}

/** The note with its fields checked by type, or undefined for a non-object or a blank title. */
export function readNoteRecord(value: unknown): NoteRecord | undefined {
  if (!isPlainObject(value)) return undefined;
  const title = textField(value.title);
  if (title.trim() === '') return undefined;
  const storedId = textField(value.id);
  return {
    ...copyOwnFields(value),
    id: storedId !== '' ? storedId : crypto.randomUUID(),
    category: textField(value.category),
    title,
    body: textField(value.body),
    updatedAt: textField(value.updatedAt),
  } as NoteRecord;
}

export const NOTES_KEY = 'orvella.notes.v1';

export function loadNotes(): StoredList<NoteRecord> {
  return readLocalLog(NOTES_KEY, readNoteRecord);
}

export function saveNotes(records: readonly NoteRecord[]): void {
  writeLocalLog(NOTES_KEY, records);
}

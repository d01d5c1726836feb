// A manual log: a JSON list under one key of local storage, read whole and
// written whole. Reading is lenient (an unreadable record is skipped, an
// unreadable list is kept untouched until the next save); writing passes a
// refused write on, so the view can say that nothing was saved.
import { readStoredText, writeStoredText } from './storage';

/**
 * `read`: the key held a JSON list. `absent`: nothing stored. `unreadable`:
 * something is stored that is not a JSON list; it is kept until the user's
 * next save replaces it, so a mere visit never overwrites it.
 */
export type StoredListState = 'read' | 'absent' | 'unreadable';

export interface StoredList<T> {
  records: T[];
  state: StoredListState;
  /** The stored text already is exactly this list: writing it back would change nothing. */
  current?: boolean;
}

/** The list under `key`, each element read by `readRecord` (undefined skips it). */
export function readLocalLog<T>(key: string, readRecord: (value: unknown) => T | undefined): StoredList<T> {
  const text = readStoredText(key);
  if (text === undefined) return { records: [], state: 'absent' };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { records: [], state: 'unreadable' };
  }
  if (!Array.isArray(parsed)) return { records: [], state: 'unreadable' };
  const records: T[] = [];
  for (const value of parsed) {
    const record = readRecord(value);
    if (record !== undefined) records.push(record);
  }
  // Long logs are megabytes of text: a write-back that would store the same text is skipped.
  const current = records.length === parsed.length && listJson(records) === text;
  return { records, state: 'read', current };
}

/** Replaces the whole list. Throws when the store refuses the write. */
export function writeLocalLog<T>(key: string, records: readonly T[]): void {
  writeStoredText(key, listJson(records));
}

// Each record's JSON, kept while the record lives. Records are replaced, never
// changed in place, so a save writes the text of the unchanged ones as it was
// instead of serialising the whole log again.
const recordJson = new WeakMap<object, string>();

/** The list's JSON text, the same as JSON.stringify gives. */
function listJson(records: readonly unknown[]): string {
  const parts = records.map((record) => {
    if (typeof record !== 'object' || record === null) return JSON.stringify(record) ?? 'null';
    let text = recordJson.get(record);
    if (text === undefined) {
      text = JSON.stringify(record) ?? 'null';
      recordJson.set(record, text);
    }
    return text;
  });
  return `[${parts.join(',')}]`;
}

/**
 * The write-back when a log opens (it repairs what was read leniently). An
 * unreadable value is left alone; a refused write changes nothing the user
 * did, so it is not reported.
 */
export function writeBackAtOpen<T>(list: StoredList<T>, save: (records: readonly T[]) => void): void {
  if (list.state === 'unreadable' || list.current) return;
  try {
    save(list.records);
  } catch {
    // The list on screen is the one read; the next save tries again.
  }
}

/** The sentence shown when a save is refused; the form and the list stay as they were. */
export function notSavedMessage(what: string): string {
  return `ORVELLA could not save ${what}: local storage on this device is full or unavailable. Nothing was saved.`;
}

/** A new record ID. */
export function newRecordId(): string {
  return crypto.randomUUID();
}

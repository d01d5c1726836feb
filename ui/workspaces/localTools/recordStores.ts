// The three manual logs (signatures, wormhole connections, notes): JSON lists
// in local storage, each read whole and written whole. Reading is lenient;
// writing propagates a refused write so the view can say nothing was saved.
import { readStoredText, writeStoredJson } from '../../core/storage/storage';
import { readNoteRecord, type NoteRecord } from './noteRecord';
import { readSignatureRecord, type SignatureRecord } from './signatureRecord';
import { readWormholeConnection, type WormholeConnection } from './wormholeConnection';

export const SIGNATURES_KEY = 'orvella.signatures.v1';
export const WORMHOLES_KEY = 'orvella.wormholes.v1';
export const NOTES_KEY = 'orvella.notes.v1';

/** A sample record shipped by earlier versions; never shown, gone after the first visit. */
export const SEED_SIGNATURE_ID = 'seed-sig';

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

function readList<T>(key: string, readRecord: (value: unknown) => T | undefined): StoredList<T> {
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
  const current = records.length === parsed.length && JSON.stringify(records) === text;
  return { records, state: 'read', current };
}

export function loadSignatures(): StoredList<SignatureRecord> {
  return readList(SIGNATURES_KEY, (value) => {
    const record = readSignatureRecord(value);
    return record?.id === SEED_SIGNATURE_ID ? undefined : record;
  });
}

export function loadWormholes(): StoredList<WormholeConnection> {
  return readList(WORMHOLES_KEY, readWormholeConnection);
}

export function loadNotes(): StoredList<NoteRecord> {
  return readList(NOTES_KEY, readNoteRecord);
}

/** Replaces the whole list. Throws when the store refuses the write. */
export function saveSignatures(records: readonly SignatureRecord[]): void {
  writeStoredJson(SIGNATURES_KEY, records);
}

export function saveWormholes(records: readonly WormholeConnection[]): void {
  writeStoredJson(WORMHOLES_KEY, records);
}

export function saveNotes(records: readonly NoteRecord[]): void {
  writeStoredJson(NOTES_KEY, records);
}

/**
 * The write-back when a log opens (it drops the seed record from storage).
 * An unreadable value is left alone; a refused write changes nothing the user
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

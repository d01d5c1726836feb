// One logged cosmic signature, read leniently: whatever the source (storage or
// another player's share block), every field the views show is text and
// `bookmarked` is a boolean.
import { copyOwnFields, textField } from '../../core/storage/lenientRecord';
import { readLocalLog, writeLocalLog, type StoredList } from '../../core/storage/localLog';
import { isPlainObject } from '../../core/storage/storage';

export const SIGNATURE_GROUPS = ['UNKNOWN', 'COMBAT', 'WORMHOLE', 'GAS', 'DATA', 'RELIC'] as const;
export type SignatureGroup = (typeof SIGNATURE_GROUPS)[number];

export const DEFAULT_SIGNATURE_SYSTEM = 'Brapelille';

export interface SignatureRecord {
  id: string;
  signatureId: string;
  system: string;
  group: string;
  siteName: string;
  scanStrength: string;
  notes: string;
  bookmarked: boolean;
  /** ISO time the signature was logged or last seen in a probe scan. */
  loggedAt: string;
  // Fields written by other versions or other players travel along unchanged.
  [field: string]: unknown;
}

export function isSignatureGroup(value: unknown): value is SignatureGroup {
  return typeof value === 'string' && (SIGNATURE_GROUPS as readonly string[]).includes(value);
}

/**
 * The record with every known field checked by type, other fields copied, or
 * undefined for a non-object or a blank signature ID. `id` is the given one
 * (imports) or the stored one; a stored record without one gets a new ID. A
 * record without a readable time (older versions kept none) counts from `readAt`.
 */
export function readSignatureRecord(value: unknown, id?: string, readAt: Date = new Date()): SignatureRecord | undefined {
  if (!isPlainObject(value)) return undefined;
  const signatureId = textField(value.signatureId);
  if (signatureId.trim() === '') return undefined;
  const storedId = textField(value.id);
  return {
    ...copyOwnFields(value),
    id: id ?? (storedId !== '' ? storedId : crypto.randomUUID()),
    signatureId,
    system: textField(value.system),
    group: textField(value.group),
    siteName: textField(value.siteName),
    scanStrength: textField(value.scanStrength),
    notes: textField(value.notes),
    bookmarked: value.bookmarked === true,
    loggedAt: readTime(value.loggedAt) ?? readAt.toISOString(),
  } as SignatureRecord;
}

function readTime(value: unknown): string | undefined {
  return typeof value === 'string' && Number.isFinite(Date.parse(value)) ? value : undefined;
}

/** A signature not logged or seen in a scan for this long may well have despawned. */
export const STALE_AFTER_MS = 3 * 24 * 60 * 60 * 1000;

// Each record's logged time, read once: the stale marks and count read it for every row.
const loggedTimes = new WeakMap<SignatureRecord, number>();

export function isStale(record: SignatureRecord, now: number): boolean {
  let loggedAt = loggedTimes.get(record);
  if (loggedAt === undefined) {
    loggedAt = Date.parse(record.loggedAt);
    loggedTimes.set(record, loggedAt);
  }
  return now - loggedAt > STALE_AFTER_MS;
}

/** The marker's style class: a known group's name in lower case, nothing else. */
export function groupClassName(group: string): string | undefined {
  return isSignatureGroup(group) ? group.toLowerCase() : undefined;
}

// The ID stays in view while the site is unresolved: it is what the player
// warps back to.
export function signatureHeadline(record: SignatureRecord): string {
  return `${record.signatureId} · ${record.siteName === '' ? 'Unresolved signature' : record.siteName}`;
}

export function signatureDetailLine(record: SignatureRecord): string {
  const strength = record.scanStrength === '' ? 'No scan strength' : record.scanStrength;
  return `${record.system} · ${record.group} · ${strength}`;
}

export const SIGNATURES_KEY = 'orvella.signatures.v1';

/** A sample record shipped by earlier versions; never shown, gone after the first visit. */
export const SEED_SIGNATURE_ID = 'seed-sig';

export function loadSignatures(): StoredList<SignatureRecord> {
  return readLocalLog(SIGNATURES_KEY, (value) => {
    const record = readSignatureRecord(value);
    return record?.id === SEED_SIGNATURE_ID ? undefined : record;
  });
}

export function saveSignatures(records: readonly SignatureRecord[]): void {
  writeLocalLog(SIGNATURES_KEY, records);
}

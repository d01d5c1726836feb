// Stored ESI responses with their ETag and expiry. Expired entries are kept:
// they are the fallback and the source of the ETag for revalidation.
//
// Entries live in the web view's IndexedDB (large hangars do not fit the
// 5 MiB of localStorage); long lists of flat rows are stored column-wise.
// Entries an older version left in localStorage move over on first use.
import type { IDBPDatabase } from 'idb';
import { packRows, unpackRows } from '../storage/packedRows';
import { ESI_RESPONSES, openResponseDatabase } from '../storage/responseDatabase';
import { isPlainObject, listStoredKeys, readStoredJson, removeStored } from '../storage/storage';

/** Prefix of the localStorage keys that held responses before they moved to IndexedDB. */
export const ESI_CACHE_PREFIX = 'orvella.esi-cache.v1.';

export interface EsiCacheEntry<T = unknown> {
  data: T;
  etag?: string;
  /** ESI's Expires text as received (an HTTP date) or an ISO timestamp. */
  expiresAt: string;
  fetchedAt: string;
}

/** Milliseconds since the epoch of an HTTP date or ISO time, or undefined when it does not parse. */
export function parseExpiry(text: string | null | undefined): number | undefined {
  if (typeof text !== 'string' || text.trim() === '') return undefined;
  const time = Date.parse(text);
  return Number.isFinite(time) ? time : undefined;
}

export function isoTime(milliseconds: number): string {
  return new Date(milliseconds).toISOString();
}

export function characterCacheKey(characterId: string, dataset: string): string {
  return `character:${characterId}:${dataset}`;
}

// ---- Stored form --------------------------------------------------------

// `packed` names what of `data` is column-wise: true for `data` itself, or
// the fields of `data` that are.
interface StoredEntry {
  data: unknown;
  packed?: true | string[];
  etag?: string;
  expiresAt: string;
  fetchedAt: string;
}

function encodeData(data: unknown): Pick<StoredEntry, 'data' | 'packed'> {
  if (Array.isArray(data)) {
    const packed = packRows(data);
    return packed ? { data: packed, packed: true } : { data };
  }
  if (!isPlainObject(data)) return { data };
  const copy: Record<string, unknown> = { ...data };
  const fields: string[] = [];
  for (const [field, value] of Object.entries(data)) {
    if (!Array.isArray(value)) continue;
    const packed = packRows(value);
    if (packed) {
      copy[field] = packed;
      fields.push(field);
    }
  }
  return fields.length > 0 ? { data: copy, packed: fields } : { data };
}

function decodeData(stored: Record<string, unknown>): { data: unknown } | undefined {
  const { data, packed } = stored;
  if (packed === undefined) return { data };
  if (packed === true) {
    const rows = unpackRows(data);
    return rows ? { data: rows } : undefined;
  }
  if (!Array.isArray(packed) || !isPlainObject(data)) return undefined;
  const copy: Record<string, unknown> = { ...data };
  for (const field of packed) {
    if (typeof field !== 'string' || !Object.hasOwn(data, field)) return undefined;
    const rows = unpackRows(data[field]);
    if (!rows) return undefined;
    copy[field] = rows;
  }
  return { data: copy };
}

function toStored(entry: EsiCacheEntry): StoredEntry {
  const stored: StoredEntry = { ...encodeData(entry.data), expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt };
  if (entry.etag !== undefined) stored.etag = entry.etag;
  return stored;
}

/** A stored value as an entry; anything malformed counts as absent. */
function fromStored(stored: unknown): EsiCacheEntry | undefined {
  if (
    !isPlainObject(stored) ||
    !('data' in stored) ||
    typeof stored.expiresAt !== 'string' ||
    typeof stored.fetchedAt !== 'string'
  ) {
    return undefined;
  }
  const decoded = decodeData(stored);
  if (!decoded) return undefined;
  const entry: EsiCacheEntry = { data: decoded.data, expiresAt: stored.expiresAt, fetchedAt: stored.fetchedAt };
  if (typeof stored.etag === 'string') entry.etag = stored.etag;
  return entry;
}

// ---- Entries left in localStorage by older versions ----------------------

function legacyEntry(cacheKey: string): EsiCacheEntry | undefined {
  const stored = readStoredJson(ESI_CACHE_PREFIX + cacheKey);
  // Written by JSON, so never in the packed form.
  return isPlainObject(stored) && !('packed' in stored) ? fromStored(stored) : undefined;
}

function legacyCacheKeys(): string[] {
  return listStoredKeys()
    .filter((key) => key.startsWith(ESI_CACHE_PREFIX))
    .map((key) => key.slice(ESI_CACHE_PREFIX.length));
}

// Moves every old entry into the database, then frees its localStorage space.
// An entry the database already holds is newer and wins; an unreadable one
// was absent anyway and is only removed.
async function moveLegacyEntries(database: IDBPDatabase): Promise<void> {
  const cacheKeys = legacyCacheKeys();
  if (cacheKeys.length === 0) return;
  const transaction = database.transaction(ESI_RESPONSES, 'readwrite');
  const store = transaction.objectStore(ESI_RESPONSES);
  await Promise.all(
    cacheKeys.map(async (cacheKey) => {
      const entry = legacyEntry(cacheKey);
      if (entry && (await store.getKey(cacheKey)) === undefined) await store.put(toStored(entry), cacheKey);
    }),
  );
  await transaction.done;
  for (const cacheKey of cacheKeys) removeStored(ESI_CACHE_PREFIX + cacheKey);
}

function responseDatabase(): Promise<IDBPDatabase> {
  return openResponseDatabase(async (database) => {
    try {
      await moveLegacyEntries(database);
    } catch {
      // The old entries stay in localStorage and are still read from there.
    }
  });
}

// ---- The cache ----------------------------------------------------------

export class EsiResponseCache {
  /** The stored entry, or undefined when there is none or it cannot be read. Never rejects. */
  async load(cacheKey: string): Promise<EsiCacheEntry | undefined> {
    let database: IDBPDatabase;
    try {
      database = await responseDatabase();
    } catch {
      // Without the database an entry an older version kept is still served.
      return legacyEntry(cacheKey);
    }
    try {
      return fromStored(await database.get(ESI_RESPONSES, cacheKey)) ?? legacyEntry(cacheKey);
    } catch {
      return legacyEntry(cacheKey);
    }
  }

  /**
   * Replaces the entry. Rejects when the store refuses the write (the old
   * entry then stays as it was). `stillCurrent` is asked right before the
   * write: when it says no (the pilot was disconnected), nothing is written.
   */
  async save(cacheKey: string, entry: EsiCacheEntry, stillCurrent: () => boolean = () => true): Promise<void> {
    const stored = toStored(entry);
    const database = await responseDatabase();
    // Checked in the same turn as the transaction starts, so a clear that
    // comes later is also applied after this write.
    if (!stillCurrent()) return;
    await database.put(ESI_RESPONSES, stored, cacheKey);
  }
}

export const esiResponseCache = new EsiResponseCache();

// Each clear of a pilot's responses starts a new generation, so a load that was
// already running when the pilot was disconnected does not write its answer back.
const clearGenerations = new Map<string, number>();

function characterOfCacheKey(cacheKey: string): string | undefined {
  return /^character:([^:]*):/.exec(cacheKey)?.[1];
}

/** Taken when a load starts; tells at write time whether the pilot's responses were cleared meanwhile. */
export function cacheWriteGuard(cacheKey: string): () => boolean {
  const characterId = characterOfCacheKey(cacheKey);
  if (characterId === undefined) return () => true;
  const generation = clearGenerations.get(characterId) ?? 0;
  return () => (clearGenerations.get(characterId) ?? 0) === generation;
}

/** Removes every stored response of one pilot (the colon keeps 123 away from 1234). */
export async function clearCharacterEsiCache(characterId: string): Promise<void> {
  clearGenerations.set(characterId, (clearGenerations.get(characterId) ?? 0) + 1);
  const prefix = `character:${characterId}:`;
  for (const cacheKey of legacyCacheKeys()) {
    if (cacheKey.startsWith(prefix)) removeStored(ESI_CACHE_PREFIX + cacheKey);
  }
  let database: IDBPDatabase;
  try {
    database = await responseDatabase();
  } catch {
    return; // Nothing can be stored where the database cannot be opened.
  }
  try {
    // Every key from the prefix up to the prefix followed by the highest code unit.
    await database.delete(ESI_RESPONSES, IDBKeyRange.bound(prefix, `${prefix}\uffff`));
  } catch {
    throw new Error('ORVELLA could not remove the saved ESI responses of this character.');
  }
}

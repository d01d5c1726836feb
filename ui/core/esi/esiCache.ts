// Stored ESI responses with their ETag and expiry. Expired entries are kept:
// they are the fallback and the source of the ETag for revalidation.
import { isPlainObject, listStoredKeys, readStoredJson, removeStored, writeStoredJson } from '../storage/storage';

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

export class EsiResponseCache {
  load(cacheKey: string): EsiCacheEntry | undefined {
    const stored = readStoredJson(ESI_CACHE_PREFIX + cacheKey);
    if (
      !isPlainObject(stored) ||
      !('data' in stored) ||
      typeof stored.expiresAt !== 'string' ||
      typeof stored.fetchedAt !== 'string'
    ) {
      return undefined;
    }
    const entry: EsiCacheEntry = { data: stored.data, expiresAt: stored.expiresAt, fetchedAt: stored.fetchedAt };
    if (typeof stored.etag === 'string') entry.etag = stored.etag;
    return entry;
  }

  save(cacheKey: string, entry: EsiCacheEntry): void {
    writeStoredJson(ESI_CACHE_PREFIX + cacheKey, entry);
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
export function clearCharacterEsiCache(characterId: string): void {
  clearGenerations.set(characterId, (clearGenerations.get(characterId) ?? 0) + 1);
  const prefix = `${ESI_CACHE_PREFIX}character:${characterId}:`;
  for (const key of listStoredKeys()) {
    if (key.startsWith(prefix)) removeStored(key);
  }
}

// A small public lookup kept per ID in local storage: the stored entry while it
// is fresh, otherwise a public ESI read kept until ESI's expiry (or a day), and
// the stored entry of any age when the read fails. An ID ESI answers 404 for is
// not asked again for a day: each such answer spends ESI's error limit. Stations and type names use
// it. A fresh answer is returned even when storing it is refused: a full store
// only costs the next visit a request.
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { isoTime, parseExpiry } from './esiCache';
import { readPublicEsi } from './publicRead';

const DEFAULT_LIFETIME_MS = 24 * 60 * 60 * 1000;

export interface LookupOptions {
  now?: () => number;
}

export interface LookupCacheSpec<T extends object> {
  /** Storage key of one ID: this prefix and the decimal ID. */
  keyPrefix: string;
  /** The public ESI path of one ID. */
  path: (id: number) => string;
  /** The value in ESI's answer, or undefined when it lacks one. */
  fromBody: (body: Record<string, unknown>) => T | undefined;
  /** The value of a stored entry, or undefined when it is not one. */
  fromStored: (stored: Record<string, unknown>) => T | undefined;
  /** Lookups run at the same time within a batch. */
  groupSize: number;
}

export interface LookupCache<T> {
  /** The value of one ID, or undefined when neither ESI nor the store has one. */
  lookUp(id: number, options?: LookupOptions): Promise<T | undefined>;
  /**
   * The distinct IDs in first-seen order, at most `limit` of them, `groupSize`
   * at a time (a group starts when the previous one has finished). The answer
   * holds only the IDs that gave a value.
   */
  lookUpMany(ids: readonly number[], options?: LookupOptions & { limit?: number }): Promise<Map<number, T>>;
}

/** Only a positive whole number may become part of an ESI path. */
export function isPositiveId(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

export function createLookupCache<T extends object>(spec: LookupCacheSpec<T>): LookupCache<T> {
  // A stored value, or the mark of a 404 (no value), with its expiry.
  function readEntry(id: number): { value: T | undefined; expiresAt: string } | undefined {
    const stored = readStoredJson(spec.keyPrefix + id);
    if (!isPlainObject(stored) || typeof stored.expiresAt !== 'string') return undefined;
    if (stored.missing === true) return { value: undefined, expiresAt: stored.expiresAt };
    const value = spec.fromStored(stored);
    return value ? { value, expiresAt: stored.expiresAt } : undefined;
  }

  function store(id: number, record: object) {
    try {
      writeStoredJson(spec.keyPrefix + id, record);
    } catch {
      // The answer is good now; only the next visit asks again.
    }
  }

  async function lookUp(id: number, options: LookupOptions = {}): Promise<T | undefined> {
    if (!isPositiveId(id)) return undefined;
    const now = options.now ?? Date.now;
    const entry = readEntry(id);
    const entryExpiry = entry ? parseExpiry(entry.expiresAt) : undefined;
    if (entry && entryExpiry !== undefined && entryExpiry > now()) return entry.value;
    let value: T | undefined;
    let expires: string | null;
    let failedStatus: number | undefined;
    try {
      const read = await readPublicEsi(spec.path(id), (status) => {
        failedStatus = status;
        return 'Lookup unavailable';
      });
      value = isPlainObject(read.body) ? spec.fromBody(read.body) : undefined;
      expires = read.expires;
    } catch {
      if (failedStatus === 404) {
        // Not asked again for a day; a name known before is kept meanwhile.
        const until = isoTime(now() + DEFAULT_LIFETIME_MS);
        store(id, entry?.value ? { ...entry.value, expiresAt: until } : { missing: true, expiresAt: until });
      }
      return entry?.value;
    }
    if (!value) return entry?.value;
    const current = now();
    const esiExpiry = parseExpiry(expires);
    const expiresAt = esiExpiry !== undefined && esiExpiry > current ? esiExpiry : current + DEFAULT_LIFETIME_MS;
    store(id, { ...value, expiresAt: isoTime(expiresAt) });
    return value;
  }

  async function lookUpMany(ids: readonly number[], options: LookupOptions & { limit?: number } = {}) {
    const chosen = [...new Set(ids)].slice(0, Math.max(0, options.limit ?? Infinity));
    const found = new Map<number, T>();
    for (let start = 0; start < chosen.length; start += spec.groupSize) {
      const group = chosen.slice(start, start + spec.groupSize);
      const answers = await Promise.all(group.map((id) => lookUp(id, options)));
      group.forEach((id, index) => {
        const value = answers[index];
        if (value !== undefined) found.set(id, value);
      });
    }
    return found;
  }

  return { lookUp, lookUpMany };
}

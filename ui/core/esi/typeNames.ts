// Names of types the static table lacks, asked from ESI and kept a day per
// type (or until ESI's expiry). A failed refresh still answers the old name.
import { isoTime, parseExpiry } from './esiCache';
import { readPublicEsi } from './publicRead';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';

export const TYPE_NAME_PREFIX = 'orvella.type-name.v1.';
const NAME_LIFETIME_MS = 24 * 60 * 60 * 1000;
const GROUP_SIZE = 5;
export const DEFAULT_BATCH_LIMIT = 50;

export interface TypeNameOptions {
  now?: () => number;
}

interface TypeNameEntry {
  name: string;
  expiresAt: string;
}

function readEntry(typeId: number): TypeNameEntry | undefined {
  const stored = readStoredJson(TYPE_NAME_PREFIX + typeId);
  if (!isPlainObject(stored) || typeof stored.name !== 'string' || typeof stored.expiresAt !== 'string') return undefined;
  return { name: stored.name, expiresAt: stored.expiresAt };
}

/** Only a positive whole number may become part of an ESI path. */
export function isTypeId(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

export async function resolveTypeName(typeId: number, options: TypeNameOptions = {}): Promise<string | undefined> {
  if (!isTypeId(typeId)) return undefined;
  const now = options.now ?? Date.now;
  const entry = readEntry(typeId);
  const entryExpiry = entry ? parseExpiry(entry.expiresAt) : undefined;
  if (entry && entryExpiry !== undefined && entryExpiry > now()) return entry.name;
  let name: string;
  let expires: string | null;
  try {
    const read = await readPublicEsi(`/v3/universe/types/${typeId}/`, () => 'Type unavailable');
    if (!isPlainObject(read.body) || typeof read.body.name !== 'string') throw new Error('Type name unavailable');
    name = read.body.name;
    expires = read.expires;
  } catch {
    return entry?.name;
  }
  const current = now();
  const esiExpiry = parseExpiry(expires);
  const expiresAt = esiExpiry !== undefined && esiExpiry > current ? esiExpiry : current + NAME_LIFETIME_MS;
  try {
    writeStoredJson(TYPE_NAME_PREFIX + typeId, { name, expiresAt: isoTime(expiresAt) });
  } catch {
    // A full store only costs the next visit a request; the name is good now.
  }
  return name;
}

/**
 * Resolves the distinct IDs in first-seen order, at most `limit` of them, five
 * at a time. The answer holds only the IDs that got a name.
 */
export async function resolveTypeNames(
  typeIds: readonly number[],
  limit = DEFAULT_BATCH_LIMIT,
  options: TypeNameOptions = {},
): Promise<Map<number, string>> {
  const chosen = [...new Set(typeIds)].slice(0, Math.max(0, limit));
  const found = new Map<number, string>();
  for (let start = 0; start < chosen.length; start += GROUP_SIZE) {
    const group = chosen.slice(start, start + GROUP_SIZE);
    const names = await Promise.all(group.map((id) => resolveTypeName(id, options)));
    group.forEach((id, index) => {
      const name = names[index];
      if (name !== undefined) found.set(id, name);
    });
  }
  return found;
}

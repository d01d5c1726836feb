// The pilot's five attributes, which set how fast skills train. Read with the
// skills permission through the ESI client, so expiry, ETag revalidation and
// the stored fallback apply as for the other pilot data.
import { readPilotAttributes, type PilotAttributes } from '../../static/trainingTime';
import type { LiveReadLabel } from '../provenance';
import { characterCacheKey, type EsiCacheEntry, type EsiResponseCache } from './esiCache';
import { EsiClient, EsiClientError } from './esiClient';
import { liveDataDeps, type LiveDataDeps } from './liveDeps';
import { readWithStoredFallback } from './storedFallback';

export interface AttributesSnapshot {
  attributes: PilotAttributes;
  status: LiveReadLabel;
  fetchedAt: string;
}

export const attributesCacheKey = (characterId: string) => characterCacheKey(characterId, 'attributes');
const attributesPath = (characterId: string) => `/v1/characters/${characterId}/attributes/`;

const UNREADABLE_MESSAGE = 'CCP ESI returned character attributes that ORVELLA could not read.';

/** One read with a shared client, once `access` is ready; on any failure the stored answer of any age is served. */
export async function readCharacterAttributes(
  client: EsiClient,
  cache: Pick<EsiResponseCache, 'load'>,
  characterId: string,
  access: Promise<unknown>,
): Promise<AttributesSnapshot> {
  const cacheKey = attributesCacheKey(characterId);
  const read = await readWithStoredFallback(cache, cacheKey, async () => {
    await access;
    return client.get<unknown>(attributesPath(characterId), cacheKey, characterId);
  });
  const attributes = readPilotAttributes(read.data);
  if (!attributes) throw new EsiClientError('UNAVAILABLE', UNREADABLE_MESSAGE);
  return { attributes, status: read.status, fetchedAt: read.fetchedAt };
}

export function loadCharacterAttributes(
  characterId: string,
  overrides: Partial<LiveDataDeps> = {},
): Promise<AttributesSnapshot> {
  const deps = liveDataDeps(overrides);
  const client = new EsiClient({ fetcher: deps.transport, cache: deps.cache, now: deps.now });
  return readCharacterAttributes(client, deps.cache, characterId, deps.ensureAccess(characterId));
}

/** A stored attributes entry (another pilot's, read without a request), or undefined. */
export function storedAttributes(entry: EsiCacheEntry | undefined): Omit<AttributesSnapshot, 'status'> | undefined {
  const attributes = entry ? readPilotAttributes(entry.data) : undefined;
  return entry && attributes ? { attributes, fetchedAt: entry.fetchedAt } : undefined;
}

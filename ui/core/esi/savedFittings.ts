// A pilot's saved EVE fittings, read through the ESI client so that expiry,
// ETag revalidation and the cached fallback apply.
import type { SavedFitting, SavedFittingItem } from '../../static/savedFitting';
import type { LiveReadLabel } from '../provenance';
import { isPlainObject } from '../storage/storage';
import { characterCacheKey } from './esiCache';
import { EsiClient, EsiClientError } from './esiClient';
import { liveDataDeps, type LiveDataDeps } from './liveDeps';
import { readWithStoredFallback } from './storedFallback';

export type { SavedFitting, SavedFittingItem };

export interface SavedFittingsSnapshot {
  fittings: SavedFitting[];
  status: LiveReadLabel;
  fetchedAt: string;
  /** Set when the stored fittings stand in because the live read failed: the failure's sentence. */
  refreshFailure?: string;
}

function isFittingItem(value: unknown): value is SavedFittingItem {
  return (
    isPlainObject(value) &&
    typeof value.type_id === 'number' &&
    typeof value.flag === 'string' &&
    typeof value.quantity === 'number'
  );
}

// Fittings are kept as ESI sent them; an entry too broken to show is skipped.
function readFittings(data: unknown): SavedFitting[] {
  if (!Array.isArray(data)) {
    throw new EsiClientError('UNAVAILABLE', 'CCP ESI returned a response that ORVELLA could not read.');
  }
  const fittings: SavedFitting[] = [];
  for (const value of data) {
    if (
      !isPlainObject(value) ||
      typeof value.fitting_id !== 'number' ||
      typeof value.ship_type_id !== 'number' ||
      !Array.isArray(value.items)
    ) {
      continue;
    }
    fittings.push({
      ...value,
      name: typeof value.name === 'string' ? value.name : '',
      description: typeof value.description === 'string' ? value.description : '',
      items: value.items.filter(isFittingItem),
    } as SavedFitting);
  }
  return fittings;
}

export async function loadSavedFittings(
  characterId: string,
  overrides: Partial<LiveDataDeps> = {},
): Promise<SavedFittingsSnapshot> {
  const deps = liveDataDeps(overrides);
  const client = new EsiClient({ fetcher: deps.transport, cache: deps.cache, now: deps.now });
  const cacheKey = characterCacheKey(characterId, 'fittings');
  // Any failure (no access, an outage, a limit) falls back to the stored fittings.
  const read = await readWithStoredFallback(deps.cache, cacheKey, async () => {
    await deps.ensureAccess(characterId);
    return client.get<unknown>(`/v2/characters/${characterId}/fittings/`, cacheKey, characterId);
  });
  return {
    fittings: readFittings(read.data),
    status: read.status,
    fetchedAt: read.fetchedAt,
    ...(read.refreshFailure !== undefined ? { refreshFailure: read.refreshFailure } : {}),
  };
}

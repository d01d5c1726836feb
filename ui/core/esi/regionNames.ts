// Names of regions (CCP's star map carries only their IDs), kept a day per
// region and served stale when ESI cannot be reached.
import { createLookupCache } from './lookupCache';

export const REGION_NAME_PREFIX = 'orvella.region-name.v1.';

const regions = createLookupCache<{ name: string }>({
  keyPrefix: REGION_NAME_PREFIX,
  path: (regionId) => `/v1/universe/regions/${regionId}/`,
  fromBody: (body) => (typeof body.name === 'string' ? { name: body.name } : undefined),
  fromStored: (stored) => (typeof stored.name === 'string' ? { name: stored.name } : undefined),
  groupSize: 3,
});

/** Region ID → name for those that could be named. */
export async function resolveRegionNames(regionIds: readonly number[]): Promise<Map<number, string>> {
  const found = await regions.lookUpMany(regionIds);
  return new Map([...found].map(([id, { name }]) => [id, name]));
}

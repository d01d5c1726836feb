// Names and solar systems of NPC stations, kept a day per station and served
// stale when ESI cannot be reached.
import { createLookupCache, type LookupOptions } from './lookupCache';

export const STATION_NAME_PREFIX = 'orvella.station-name.v1.';

export interface StationInfo {
  name: string;
  systemId: number | null;
}

export type StationLookupOptions = LookupOptions;

function systemIdOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

const stations = createLookupCache<StationInfo>({
  keyPrefix: STATION_NAME_PREFIX,
  path: (stationId) => `/v2/universe/stations/${stationId}/`,
  fromBody: (body) => (typeof body.name === 'string' ? { name: body.name, systemId: systemIdOf(body.system_id) } : undefined),
  fromStored: (stored) => (typeof stored.name === 'string' ? { name: stored.name, systemId: systemIdOf(stored.systemId) } : undefined),
  groupSize: 3,
});

export function resolveStationName(stationId: number, options: StationLookupOptions = {}): Promise<StationInfo | undefined> {
  return stations.lookUp(stationId, options);
}

/** Looks stations up three at a time; IDs that give nothing are left out. */
export function resolveStationNames(
  stationIds: readonly number[],
  options: StationLookupOptions = {},
): Promise<Map<number, StationInfo>> {
  return stations.lookUpMany(stationIds, options);
}

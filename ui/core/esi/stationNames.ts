// Names and solar systems of NPC stations, kept a day per station and served
// stale when ESI cannot be reached.
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { isoTime, parseExpiry } from './esiCache';
import { readPublicEsi } from './publicRead';

export const STATION_NAME_PREFIX = 'orvella.station-name.v1.';
const STATION_LIFETIME_MS = 24 * 60 * 60 * 1000;
const BATCH_SIZE = 3;

export interface StationInfo {
  name: string;
  systemId: number | null;
}

interface StationEntry extends StationInfo {
  expiresAt: string;
}

export interface StationLookupOptions {
  now?: () => number;
}

function readEntry(stationId: number): StationEntry | undefined {
  const stored = readStoredJson(STATION_NAME_PREFIX + stationId);
  if (!isPlainObject(stored) || typeof stored.name !== 'string' || typeof stored.expiresAt !== 'string') return undefined;
  const systemId = typeof stored.systemId === 'number' && Number.isFinite(stored.systemId) ? stored.systemId : null;
  return { name: stored.name, systemId, expiresAt: stored.expiresAt };
}

function isStationId(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

export async function resolveStationName(
  stationId: number,
  options: StationLookupOptions = {},
): Promise<StationInfo | undefined> {
  if (!isStationId(stationId)) return undefined;
  const now = options.now ?? Date.now;
  const entry = readEntry(stationId);
  const entryExpiry = entry ? parseExpiry(entry.expiresAt) : undefined;
  if (entry && entryExpiry !== undefined && entryExpiry > now()) return { name: entry.name, systemId: entry.systemId };
  try {
    const { body, expires } = await readPublicEsi(`/v2/universe/stations/${stationId}/`, () => 'Station unavailable');
    if (!isPlainObject(body) || typeof body.name !== 'string') throw new Error('Station name unavailable');
    const systemId = typeof body.system_id === 'number' && Number.isFinite(body.system_id) ? body.system_id : null;
    const current = now();
    const esiExpiry = parseExpiry(expires);
    const expiresAt = esiExpiry !== undefined && esiExpiry > current ? esiExpiry : current + STATION_LIFETIME_MS;
    const fresh: StationEntry = { name: body.name, systemId, expiresAt: isoTime(expiresAt) };
    writeStoredJson(STATION_NAME_PREFIX + stationId, fresh);
    return { name: fresh.name, systemId };
  } catch {
    return entry ? { name: entry.name, systemId: entry.systemId } : undefined;
  }
}

/** Looks stations up three at a time; IDs that give nothing are left out. */
export async function resolveStationNames(
  stationIds: readonly number[],
  options: StationLookupOptions = {},
): Promise<Map<number, StationInfo>> {
  const unique = [...new Set(stationIds)];
  const found = new Map<number, StationInfo>();
  for (let start = 0; start < unique.length; start += BATCH_SIZE) {
    const group = unique.slice(start, start + BATCH_SIZE);
    const answers = await Promise.all(group.map((id) => resolveStationName(id, options)));
    group.forEach((id, index) => {
      const info = answers[index];
      if (info) found.set(id, info);
    });
  }
  return found;
}

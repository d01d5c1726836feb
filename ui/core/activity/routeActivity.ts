// CCP's current per-system activity (ship and pod kills, jumps), shared by
// every view: one snapshot in memory, the stored one until a read succeeds.
import type { LiveReadLabel } from '../provenance';
import { readPublicEsi } from '../esi/publicRead';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { countOrZero, isSystemId, parseTime } from './activityCounts';

export const ROUTE_ACTIVITY_KEY = 'orvella.route-activity.v1';
const KILLS_PATH = '/v2/universe/system_kills/';
const JUMPS_PATH = '/v1/universe/system_jumps/';

/** One row of ESI's system kills, with its counts read as non-negative integers. */
export interface SystemKillsRow {
  system_id: number;
  ship_kills: number;
  pod_kills: number;
  npc_kills: number;
}

export interface RouteActivitySnapshot {
  kills: ReadonlyMap<number, SystemKillsRow>;
  jumps: ReadonlyMap<number, number>;
  fetchedAt: string;
  status: LiveReadLabel;
}

export interface RouteActivityOptions {
  now?: () => number;
}

/** Rows without an integer `system_id` are dropped; a later row for the same system wins. */
function readKillRows(rows: readonly unknown[]): Map<number, SystemKillsRow> {
  const kills = new Map<number, SystemKillsRow>();
  for (const row of rows) {
    if (!isPlainObject(row) || !isSystemId(row.system_id)) continue;
    kills.set(row.system_id, {
      system_id: row.system_id,
      ship_kills: countOrZero(row.ship_kills),
      pod_kills: countOrZero(row.pod_kills),
      npc_kills: countOrZero(row.npc_kills),
    });
  }
  return kills;
}

function readJumpRows(rows: readonly unknown[]): Map<number, number> {
  const jumps = new Map<number, number>();
  for (const row of rows) {
    if (!isPlainObject(row) || !isSystemId(row.system_id)) continue;
    jumps.set(row.system_id, countOrZero(row.ship_jumps));
  }
  return jumps;
}

/** The stored snapshot, or undefined unless it has a readable `fetchedAt` and both lists. */
export function readStoredRouteActivity(): RouteActivitySnapshot | undefined {
  const stored = readStoredJson(ROUTE_ACTIVITY_KEY);
  if (!isPlainObject(stored) || !Array.isArray(stored.kills) || !Array.isArray(stored.jumps)) return undefined;
  if (parseTime(stored.fetchedAt) === undefined) return undefined;
  return {
    kills: readKillRows(stored.kills),
    jumps: readJumpRows(stored.jumps),
    fetchedAt: stored.fetchedAt as string,
    status: 'CACHED DATA',
  };
}

function writeStoredRouteActivity(snapshot: RouteActivitySnapshot): void {
  try {
    writeStoredJson(ROUTE_ACTIVITY_KEY, {
      kills: [...snapshot.kills.values()],
      jumps: [...snapshot.jumps].map(([system_id, ship_jumps]) => ({ system_id, ship_jumps })),
      fetchedAt: snapshot.fetchedAt,
    });
  } catch {
    // The live answer stands; only the fallback for the next start is missing.
  }
}

async function readActivityList(path: string): Promise<unknown[]> {
  const { body } = await readPublicEsi(path, (status) => `CCP ESI returned ${status} for public route activity.`);
  if (!Array.isArray(body)) throw new Error('CCP ESI returned public route activity that ORVELLA could not read.');
  return body;
}

export interface RouteActivitySource {
  load(): Promise<RouteActivitySnapshot>;
  /** The snapshot in memory (stored or fetched), as last labelled; undefined before any. */
  current(): RouteActivitySnapshot | undefined;
}

export function createRouteActivitySource(options: RouteActivityOptions = {}): RouteActivitySource {
  const now = options.now ?? Date.now;
  let current: RouteActivitySnapshot | undefined;
  let storedRead = false;
  let started = 0;
  let currentFrom = 0;

  const ensureStoredRead = () => {
    if (storedRead) return;
    storedRead = true;
    current = readStoredRouteActivity();
  };

  return {
    current() {
      ensureStoredRead();
      return current;
    },
    async load() {
      ensureStoredRead();
      const request = ++started;
      try {
        const [killRows, jumpRows] = await Promise.all([readActivityList(KILLS_PATH), readActivityList(JUMPS_PATH)]);
        const snapshot: RouteActivitySnapshot = {
          kills: readKillRows(killRows),
          jumps: readJumpRows(jumpRows),
          fetchedAt: new Date(now()).toISOString(),
          status: 'LIVE DATA',
        };
        // An older read that finishes last does not replace a newer snapshot.
        if (request > currentFrom || !current) {
          current = snapshot;
          currentFrom = request;
          writeStoredRouteActivity(snapshot);
        }
        return snapshot;
      } catch (error) {
        if (current) return { ...current, status: 'CACHED DATA' };
        throw error instanceof Error ? error : new Error(String(error));
      }
    },
  };
}

const sharedSource = createRouteActivitySource();

/** Asks ESI every time; on failure the current snapshot comes back as "CACHED DATA". */
export function loadRouteActivity(): Promise<RouteActivitySnapshot> {
  return sharedSource.load();
}

export function systemKillsIn(snapshot: RouteActivitySnapshot, systemId: number): { shipKills: number; podKills: number } {
  const row = snapshot.kills.get(systemId);
  return { shipKills: row?.ship_kills ?? 0, podKills: row?.pod_kills ?? 0 };
}

export function systemJumpsIn(snapshot: RouteActivitySnapshot, systemId: number): number {
  return snapshot.jumps.get(systemId) ?? 0;
}

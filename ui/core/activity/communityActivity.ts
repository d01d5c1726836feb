// zKillboard's losses of the past day in one system, kept an hour per system
// and served at any age when zKillboard cannot be read.
import { ZKILL_BASE_URL } from '../buildSettings';
import { fetchZkillSystemActivity } from '../host/commands';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { isSystemId, parseTime } from './activityCounts';

const FRESH_MS = 3_600_000;

export interface SystemCommunityActivity {
  systemId: number;
  reportedPvpLosses: number;
  estimatedDestroyedValue: number;
  newestLossAt: string | null;
  fetchedAt: string;
  status: 'COMMUNITY DATA' | 'CACHED DATA';
  sourceName: 'zKillboard';
  sourceUrl: string;
}

export interface SystemActivityOptions {
  now?: () => number;
}

export function communityActivityKey(systemId: number): string {
  return `orvella.community-zkill.system.${systemId}.v1`;
}

/** zKillboard's page of the system; never taken from storage or from zKillboard's answer. */
export function zkillSystemUrl(systemId: number): string {
  return `${ZKILL_BASE_URL}/system/${systemId}/`;
}

function isValue(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0;
}

/** The stored record of the system, if it counts: same ID, numeric figures, a time not in the future. */
function readStoredRecord(systemId: number, now: number): SystemCommunityActivity | undefined {
  const stored = readStoredJson(communityActivityKey(systemId));
  if (!isPlainObject(stored) || stored.systemId !== systemId) return undefined;
  const fetchedAtMs = parseTime(stored.fetchedAt);
  if (fetchedAtMs === undefined || fetchedAtMs > now) return undefined;
  const { reportedPvpLosses, estimatedDestroyedValue, newestLossAt } = stored;
  if (typeof reportedPvpLosses !== 'number' || !Number.isSafeInteger(reportedPvpLosses) || reportedPvpLosses < 0) {
    return undefined;
  }
  if (!isValue(estimatedDestroyedValue)) return undefined;
  return {
    systemId,
    reportedPvpLosses,
    estimatedDestroyedValue,
    newestLossAt: parseTime(newestLossAt) === undefined ? null : (newestLossAt as string),
    fetchedAt: stored.fetchedAt as string,
    status: 'CACHED DATA',
    sourceName: 'zKillboard',
    sourceUrl: zkillSystemUrl(systemId),
  };
}

/** Builds the record from zKillboard's list; NPC losses are left out. */
export function summariseKillmails(systemId: number, killmails: readonly unknown[], fetchedAt: string): SystemCommunityActivity {
  let reportedPvpLosses = 0;
  let estimatedDestroyedValue = 0;
  let newest: { at: number; text: string } | undefined;
  for (const killmail of killmails) {
    if (!isPlainObject(killmail)) continue;
    const zkb = isPlainObject(killmail.zkb) ? killmail.zkb : {};
    if (zkb.npc === true) continue;
    reportedPvpLosses += 1;
    if (isValue(zkb.totalValue)) estimatedDestroyedValue += zkb.totalValue;
    // The latest time, whatever order zKillboard returned the list in.
    const at = parseTime(killmail.killmail_time);
    if (at !== undefined && (!newest || at > newest.at)) newest = { at, text: killmail.killmail_time as string };
  }
  return {
    systemId,
    reportedPvpLosses,
    estimatedDestroyedValue,
    newestLossAt: newest?.text ?? null,
    fetchedAt,
    status: 'COMMUNITY DATA',
    sourceName: 'zKillboard',
    sourceUrl: zkillSystemUrl(systemId),
  };
}

async function fetchRecord(systemId: number, fetchedAt: string): Promise<SystemCommunityActivity> {
  let response;
  try {
    response = await fetchZkillSystemActivity(systemId);
  } catch (sentence) {
    throw new Error(String(sentence));
  }
  if (response.status !== 200) throw new Error(`zKillboard returned ${response.status}.`);
  let body: unknown;
  try {
    body = JSON.parse(response.body);
  } catch {
    body = undefined;
  }
  // A 200 that is not a list says nothing about losses; it is a failed read, never "0 losses".
  if (!Array.isArray(body)) throw new Error('zKillboard returned a response that ORVELLA could not read.');
  return summariseKillmails(systemId, body, fetchedAt);
}

export async function loadSystemActivity(
  systemId: number,
  options: SystemActivityOptions = {},
): Promise<SystemCommunityActivity> {
  if (!isSystemId(systemId)) throw new Error('ORVELLA rejected an invalid solar-system ID.');
  const now = (options.now ?? Date.now)();
  const stored = readStoredRecord(systemId, now);
  if (stored && now - Date.parse(stored.fetchedAt) < FRESH_MS) return stored;
  try {
    const record = await fetchRecord(systemId, new Date(now).toISOString());
    try {
      writeStoredJson(communityActivityKey(systemId), record);
    } catch {
      // The fresh answer stands; the next start simply asks again.
    }
    return record;
  } catch (error) {
    if (stored) return stored;
    throw error;
  }
}

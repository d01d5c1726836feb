// zKillboard's losses of the past day in one system, kept an hour per system
// and served at any age when zKillboard cannot be read. zKillboard's list
// carries no times: the newest loss's time comes from CCP's killmail.
import { ZKILL_BASE_URL } from '../buildSettings';
import { fetchZkillSystemActivity } from '../host/commands';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { isSystemId, parseTime } from './activityCounts';
import { killmailRef, readKillmailTime, type KillmailRef } from './killmailTime';

const FRESH_MS = 3_600_000;

export interface SystemCommunityActivity {
  systemId: number;
  reportedPvpLosses: number;
  estimatedDestroyedValue: number;
  /** The newest non-NPC loss: the highest killmail ID of the list. */
  newestKillmailId: number | null;
  /** Its time, from CCP's killmail. */
  newestLossAt: string | null;
  /** Why the newest loss has no time although losses were reported. */
  newestLossNote: string | null;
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
  const { reportedPvpLosses, estimatedDestroyedValue, newestLossAt, newestKillmailId, newestLossNote } = stored;
  if (typeof reportedPvpLosses !== 'number' || !Number.isSafeInteger(reportedPvpLosses) || reportedPvpLosses < 0) {
    return undefined;
  }
  if (!isValue(estimatedDestroyedValue)) return undefined;
  return {
    systemId,
    reportedPvpLosses,
    estimatedDestroyedValue,
    newestKillmailId: typeof newestKillmailId === 'number' && Number.isSafeInteger(newestKillmailId) && newestKillmailId > 0
      ? newestKillmailId : null,
    newestLossAt: parseTime(newestLossAt) === undefined ? null : (newestLossAt as string),
    newestLossNote: typeof newestLossNote === 'string' && newestLossNote !== '' ? newestLossNote : null,
    fetchedAt: stored.fetchedAt as string,
    status: 'CACHED DATA',
    sourceName: 'zKillboard',
    sourceUrl: zkillSystemUrl(systemId),
  };
}

export interface KillmailSummary {
  reportedPvpLosses: number;
  estimatedDestroyedValue: number;
  /** The non-NPC entry with the highest killmail ID, when there is one. */
  newest: { entry: unknown; killmailId: number } | undefined;
}

/** Counts zKillboard's list; NPC losses are left out. */
export function summariseKillmails(killmails: readonly unknown[]): KillmailSummary {
  let reportedPvpLosses = 0;
  let estimatedDestroyedValue = 0;
  let newest: KillmailSummary['newest'];
  for (const killmail of killmails) {
    if (!isPlainObject(killmail)) continue;
    const zkb = isPlainObject(killmail.zkb) ? killmail.zkb : {};
    if (zkb.npc === true) continue;
    reportedPvpLosses += 1;
    if (isValue(zkb.totalValue)) estimatedDestroyedValue += zkb.totalValue;
    // Killmail IDs grow with time, whatever order zKillboard listed them in.
    const id = killmail.killmail_id;
    if (typeof id === 'number' && Number.isSafeInteger(id) && (!newest || id > newest.killmailId)) {
      newest = { entry: killmail, killmailId: id };
    }
  }
  return { reportedPvpLosses, estimatedDestroyedValue, newest };
}

const NO_HASH_NOTE = 'zKillboard did not give the newest report\'s killmail hash, so its time is unknown.';

/**
 * The newest loss's time: the one already stored for that killmail when there
 * is one, else CCP's killmail. A failure leaves the time out and says why.
 */
async function newestLossTime(
  newest: KillmailSummary['newest'],
  stored: SystemCommunityActivity | undefined,
): Promise<Pick<SystemCommunityActivity, 'newestKillmailId' | 'newestLossAt' | 'newestLossNote'>> {
  if (!newest) return { newestKillmailId: null, newestLossAt: null, newestLossNote: null };
  const { killmailId } = newest;
  if (stored?.newestKillmailId === killmailId && stored.newestLossAt) {
    return { newestKillmailId: killmailId, newestLossAt: stored.newestLossAt, newestLossNote: null };
  }
  const ref: KillmailRef | undefined = killmailRef(newest.entry);
  if (!ref) return { newestKillmailId: killmailId, newestLossAt: null, newestLossNote: NO_HASH_NOTE };
  try {
    return { newestKillmailId: killmailId, newestLossAt: await readKillmailTime(ref), newestLossNote: null };
  } catch (error) {
    return { newestKillmailId: killmailId, newestLossAt: null, newestLossNote: (error as Error).message };
  }
}

async function fetchRecord(
  systemId: number,
  fetchedAt: string,
  stored: SystemCommunityActivity | undefined,
): Promise<SystemCommunityActivity> {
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
  const { reportedPvpLosses, estimatedDestroyedValue, newest } = summariseKillmails(body);
  return {
    systemId,
    reportedPvpLosses,
    estimatedDestroyedValue,
    ...(await newestLossTime(newest, stored)),
    fetchedAt,
    status: 'COMMUNITY DATA',
    sourceName: 'zKillboard',
    sourceUrl: zkillSystemUrl(systemId),
  };
}

export async function loadSystemActivity(
  systemId: number,
  options: SystemActivityOptions = {},
): Promise<SystemCommunityActivity> {
  if (!isSystemId(systemId)) throw new Error('ORVELLA rejected an invalid solar-system ID.');
  const now = (options.now ?? Date.now)();
  const stored = readStoredRecord(systemId, now);
  // A record whose newest loss went without its time is asked for again at once.
  const complete = stored !== undefined && (stored.reportedPvpLosses === 0 || stored.newestLossAt !== null);
  if (stored && complete && now - Date.parse(stored.fetchedAt) < FRESH_MS) return stored;
  try {
    const record = await fetchRecord(systemId, new Date(now).toISOString(), stored);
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

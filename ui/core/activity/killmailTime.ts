// When a killmail happened, from CCP's own record of it. zKillboard's lists
// give only a killmail's ID and hash; ESI's killmail by ID and hash gives its
// time. A killmail never changes, so a time once read stays true.
import { readPublicEsi } from '../esi/publicRead';
import { ERROR_LIMIT_SENTENCE, isEsiErrorLimitPause } from '../host/esiErrorLimit';
import { isPlainObject } from '../storage/storage';
import { parseTime } from './activityCounts';

/** The killmail a zKillboard entry names, when its ID and hash are usable. */
export interface KillmailRef {
  killmailId: number;
  hash: string;
}

const HASH = /^[0-9a-fA-F]{40}$/;

export function killmailRef(entry: unknown): KillmailRef | undefined {
  if (!isPlainObject(entry)) return undefined;
  const { killmail_id: killmailId } = entry;
  const hash = isPlainObject(entry.zkb) ? entry.zkb.hash : undefined;
  if (typeof killmailId !== 'number' || !Number.isSafeInteger(killmailId) || killmailId <= 0) return undefined;
  return typeof hash === 'string' && HASH.test(hash) ? { killmailId, hash } : undefined;
}

/**
 * The killmail's `killmail_time` as CCP gives it. Fails with a sentence that
 * says why the time is unknown.
 */
export async function readKillmailTime({ killmailId, hash }: KillmailRef): Promise<string> {
  let body: unknown;
  try {
    ({ body } = await readPublicEsi(`/v1/killmails/${killmailId}/${hash}/`, (status) => (
      `CCP ESI returned ${status} for the newest report's killmail, so its time is unknown.`
    )));
  } catch (error) {
    // The note is kept with the record, so it names the pause without its countdown.
    if (isEsiErrorLimitPause(error)) throw new Error(ERROR_LIMIT_SENTENCE);
    if (error instanceof Error && error.message.startsWith('CCP ESI returned')) throw error;
    throw new Error('The newest report\'s time could not be read from CCP ESI.');
  }
  const time = isPlainObject(body) && body.killmail_id === killmailId ? body.killmail_time : undefined;
  if (parseTime(time) === undefined) throw new Error('The newest report\'s time could not be read from CCP ESI.');
  return time as string;
}

// ESI's error limit, kept for every ESI read of every pilot: all of them pass
// through fetchEveEsi. CCP counts an address's failed requests in windows of
// about a minute and bans addresses that go on failing once the limit is
// spent. Every answer says how many errors are left (X-ESI-Error-Limit-Remain)
// and in how many seconds the window resets (X-ESI-Error-Limit-Reset). With
// ERROR_LIMIT_FLOOR or fewer left, or a 420, no ESI request leaves until then;
// loaders serve what they have stored meanwhile.

/** The answer fields the limit is read from. */
export interface ErrorLimitHeaders {
  status: number;
  errorLimitRemaining: string | null;
  errorLimitReset: string | null;
}

export const ERROR_LIMIT_FLOOR = 10;
export const ERROR_LIMIT_SENTENCE = 'ESI error limit reached. Requests are paused until CCP resets it.';
// A 420 without a usable reset waits a whole window; a reset beyond a few
// windows is not believed, so a wrong header cannot silence ESI for long.
const DEFAULT_RESET_SECONDS = 60;
const MAX_RESET_SECONDS = 300;

let resumesAt = 0;
const listeners = new Set<() => void>();

function wholeSeconds(text: string | null): number | undefined {
  return text !== null && /^\d{1,6}$/.test(text.trim()) ? Number(text.trim()) : undefined;
}

/** Starts or lengthens the pause when an answer shows the limit (nearly) spent. */
export function noteErrorLimit(answer: ErrorLimitHeaders, now: number = Date.now()): void {
  const remaining = wholeSeconds(answer.errorLimitRemaining);
  const spent = answer.status === 420 || (remaining !== undefined && remaining <= ERROR_LIMIT_FLOOR);
  if (!spent) return;
  const reset = Math.min(Math.max(wholeSeconds(answer.errorLimitReset) ?? DEFAULT_RESET_SECONDS, 1), MAX_RESET_SECONDS);
  const until = now + reset * 1000;
  if (until <= resumesAt) return;
  resumesAt = until;
  for (const listener of listeners) listener();
}

/** When ESI requests may leave again, or null when they may now. */
export function esiPausedUntil(now: number = Date.now()): number | null {
  return resumesAt > now ? resumesAt : null;
}

/** "ESI error limit reached. … Requests resume in 42 seconds." */
export function errorLimitNotice(until: number, now: number = Date.now()): string {
  const seconds = Math.max(1, Math.ceil((until - now) / 1000));
  return `${ERROR_LIMIT_SENTENCE} Requests resume in ${seconds} second${seconds === 1 ? '' : 's'}.`;
}

/** What a read refused during the pause fails with: the sentence, the time left and when it ends. */
export class EsiErrorLimitPause extends Error {
  readonly resumesAt: number;

  constructor(until: number, now: number) {
    super(errorLimitNotice(until, now));
    this.name = 'EsiErrorLimitPause';
    this.resumesAt = until;
  }
}

export function isEsiErrorLimitPause(value: unknown): value is EsiErrorLimitPause {
  return value instanceof EsiErrorLimitPause;
}

/** Throws EsiErrorLimitPause while ESI requests are paused. */
export function refuseWhileEsiPaused(now: number = Date.now()): void {
  const until = esiPausedUntil(now);
  if (until !== null) throw new EsiErrorLimitPause(until, now);
}

/** Calls `listener` whenever a pause starts or grows longer; returns the unsubscribe. */
export function onEsiPause(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Forgets any pause (tests, and a fresh start). */
export function clearEsiErrorLimit(): void {
  resumesAt = 0;
}

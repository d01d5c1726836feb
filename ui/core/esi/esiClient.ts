// One authenticated ESI read with the response cache, ETag revalidation and a
// small set of typed errors. No retries: the next call simply tries again.
import { ERROR_LIMIT_SENTENCE, errorLimitNotice, esiPausedUntil, isEsiErrorLimitPause } from '../host/esiErrorLimit';
import { errorSentence } from '../errorSentence';
import type { LiveReadLabel } from '../provenance';
import { cacheWriteGuard, esiResponseCache, type EsiCacheEntry, type EsiResponseCache, isoTime, parseExpiry } from './esiCache';
import { esiUrl, EsiTransport, headerValue, type EsiFetcher, type EsiPilotRequest } from './esiTransport';

export type EsiClientErrorKind = 'AUTH_REQUIRED' | 'RATE_LIMITED' | 'ERROR_LIMIT_REACHED' | 'UNAVAILABLE';

export const ESI_MESSAGES = {
  AUTH_REQUIRED: 'Connect an EVE character before requesting protected ESI data.',
  RATE_LIMITED: 'ESI asked ORVELLA to slow down.',
  ERROR_LIMIT_REACHED: 'ESI error limit reached. Requests are paused until CCP resets it.',
  NO_SAVED_RESPONSE: 'ESI is unavailable and no saved response exists.',
} as const;

export class EsiClientError extends Error {
  readonly kind: EsiClientErrorKind;
  // Declared only, so the field is absent (not undefined) unless ESI gave a wait.
  declare readonly retryAfterSeconds?: number;

  constructor(kind: EsiClientErrorKind, message: string, retryAfterSeconds?: number) {
    super(message);
    this.name = 'EsiClientError';
    this.kind = kind;
    if (retryAfterSeconds !== undefined) Object.defineProperty(this, 'retryAfterSeconds', { value: retryAfterSeconds, enumerable: true });
  }
}

/** Recognises a typed ESI error by its shape, as views do. */
export function isEsiClientError(value: unknown): value is { kind: EsiClientErrorKind; message: string } {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as { kind?: unknown }).kind === 'string' &&
    typeof (value as { message?: unknown }).message === 'string'
  );
}

export interface EsiReadResult<T = unknown> {
  data: T;
  status: LiveReadLabel;
  fetchedAt: string;
  /** Only on a stored answer served because the live read failed: why it failed. */
  refreshFailure?: string;
}

export const REFRESH_FAILED_FALLBACK = 'CCP ESI could not be reached.';
export const UNREADABLE_RESPONSE = 'CCP ESI returned a response that ORVELLA could not read.';

/** The sentence of a failed refresh: the error's own, a host's bare text, or a plain one. */
export function refreshFailureOf(error: unknown): string {
  // A parser's own message names characters, not what went wrong for the player.
  if (error instanceof SyntaxError) return UNREADABLE_RESPONSE;
  // The pause's own text counts down; the frame's notice shows the time left.
  if (isEsiErrorLimitPause(error)) return ERROR_LIMIT_SENTENCE;
  return errorSentence(error, REFRESH_FAILED_FALLBACK, 'show');
}

export interface EsiClientOptions {
  fetcher?: EsiFetcher;
  cache?: Pick<EsiResponseCache, 'load' | 'save'>;
  /** Current time in milliseconds since the epoch. */
  now?: () => number;
}

const DEFAULT_LIFETIME_MS = 60_000;

function fromCache<T>(entry: EsiCacheEntry, refreshFailure?: string): EsiReadResult<T> {
  const read: EsiReadResult<T> = { data: entry.data as T, status: 'CACHED DATA', fetchedAt: entry.fetchedAt };
  if (refreshFailure !== undefined) read.refreshFailure = refreshFailure;
  return read;
}

function retryAfterSeconds(text: string | undefined): number | undefined {
  if (text === undefined || text.trim() === '') return undefined;
  const seconds = Number(text);
  return Number.isFinite(seconds) && seconds > 0 ? seconds : undefined;
}

export class EsiClient {
  private readonly fetcher: EsiFetcher;
  private readonly cache: Pick<EsiResponseCache, 'load' | 'save'>;
  private readonly now: () => number;

  constructor(options: EsiClientOptions = {}) {
    this.fetcher = options.fetcher ?? EsiTransport;
    this.cache = options.cache ?? esiResponseCache;
    this.now = options.now ?? Date.now;
  }

  /** Reads `path` for the pilot `characterId`, whose access token the host holds and attaches. */
  async get<T = unknown>(path: string, cacheKey: string, characterId: string): Promise<EsiReadResult<T>> {
    if (!characterId) throw new EsiClientError('AUTH_REQUIRED', ESI_MESSAGES.AUTH_REQUIRED);
    const stillCurrent = cacheWriteGuard(cacheKey);
    const entry = await this.cache.load(cacheKey);
    if (entry) {
      const expiry = parseExpiry(entry.expiresAt);
      if (expiry !== undefined && expiry > this.now()) return fromCache<T>(entry);
    }
    // What may stand in once the answer is in: the entry read before, unless
    // the pilot was disconnected meanwhile (then only what is stored now).
    let stored = entry;
    const storedNow = async () => {
      if (!stillCurrent()) stored = await this.cache.load(cacheKey);
      return stored;
    };
    try {
      const request: EsiPilotRequest = { characterId };
      if (entry?.etag) request.ifNoneMatch = entry.etag;
      const response = await this.fetcher(esiUrl(path), request);
      await storedNow();

      if (response.status === 304 && stored) return fromCache<T>(stored);
      // A spent error limit pauses every ESI read (fetchEveEsi keeps the
      // pause); what is stored is served meanwhile.
      if (response.status === 420 || headerValue(response.headers, 'X-ESI-Error-Limit-Remain') === '0') {
        if (stored) return fromCache<T>(stored, ERROR_LIMIT_SENTENCE);
        const until = esiPausedUntil(this.now());
        throw new EsiClientError('ERROR_LIMIT_REACHED', until === null ? ESI_MESSAGES.ERROR_LIMIT_REACHED : errorLimitNotice(until, this.now()));
      }
      if (response.status === 429) {
        throw new EsiClientError(
          'RATE_LIMITED',
          ESI_MESSAGES.RATE_LIMITED,
          retryAfterSeconds(headerValue(response.headers, 'Retry-After')),
        );
      }
      if (response.status < 200 || response.status > 299) {
        throw new EsiClientError('UNAVAILABLE', `ESI returned ${response.status}.`);
      }

      const data = JSON.parse(response.body) as T;
      const now = this.now();
      const fetchedAt = isoTime(now);
      const expires = headerValue(response.headers, 'Expires');
      const fresh: EsiCacheEntry = {
        data,
        expiresAt: expires !== undefined && expires !== '' ? expires : isoTime(now + DEFAULT_LIFETIME_MS),
        fetchedAt,
      };
      const etag = headerValue(response.headers, 'ETag');
      if (etag !== undefined && etag !== '') fresh.etag = etag;
      // A pilot disconnected while this read ran keeps nothing stored. A
      // refused write (store full) keeps the old entry and the live answer.
      try {
        await this.cache.save(cacheKey, fresh, stillCurrent);
      } catch {
        // The answer is still good; the next read tries to store it again.
      }
      return { data, status: 'LIVE DATA', fetchedAt };
    } catch (error) {
      await storedNow();
      if (isEsiErrorLimitPause(error)) {
        if (stored) return fromCache<T>(stored, ERROR_LIMIT_SENTENCE);
        throw new EsiClientError('ERROR_LIMIT_REACHED', error.message);
      }
      if (error instanceof EsiClientError) throw error;
      if (stored) return fromCache<T>(stored, refreshFailureOf(error));
      throw new EsiClientError('UNAVAILABLE', ESI_MESSAGES.NO_SAVED_RESPONSE);
    }
  }
}

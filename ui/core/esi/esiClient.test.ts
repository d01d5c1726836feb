// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearCharacterEsiCache, EsiResponseCache } from './esiCache';
import { EsiClient, EsiClientError, isEsiClientError } from './esiClient';
import type { EsiHttpResponse, EsiPilotRequest } from './esiTransport';
import { seedEntry, storedValue, useFreshResponseStore } from './responseStoreTestKit';

const NOW = Date.UTC(2026, 11, 14, 17, 25, 3, 118);
const KEY = 'character:90000001:skills';
const PATH = '/v4/characters/90000001/skills/';
const PILOT = '90000001';

const stored = (expiresAt: string, etag: string | null = '"old"') => ({
  data: { total_sp: 1 },
  ...(etag === null ? {} : { etag }),
  expiresAt,
  fetchedAt: '2026-12-14T10:00:00.000Z',
});
const FUTURE = 'Mon, 14 Dec 2026 17:30:00 GMT';
const PAST = 'Mon, 14 Dec 2026 17:00:00 GMT';

function setup(answer: (request: EsiPilotRequest) => EsiHttpResponse | Promise<EsiHttpResponse>) {
  const fetcher = vi.fn(async (_url: string, request: EsiPilotRequest) => answer(request));
  const client = new EsiClient({ fetcher, cache: new EsiResponseCache(), now: () => NOW });
  return { fetcher, client };
}
const ok = (body: unknown, headers: Record<string, string> = {}): EsiHttpResponse => ({
  status: 200,
  headers,
  body: JSON.stringify(body),
});
const seed = (entry: ReturnType<typeof stored>) => seedEntry(KEY, entry);
const storedNow = () => storedValue(KEY);

describe('ESI client', () => {
  beforeEach(() => useFreshResponseStore());

  it('serves a fresh entry without the host, with its own fetch time', async () => {
    await seed(stored(FUTURE));
    const { fetcher, client } = setup(() => ok({}));
    await expect(client.get(PATH, KEY, PILOT)).resolves.toEqual({
      data: { total_sp: 1 },
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T10:00:00.000Z',
    });
    expect(fetcher).not.toHaveBeenCalled();
  });

  it('refuses a read that names no pilot even when a fresh entry exists', async () => {
    await seed(stored(FUTURE));
    const { fetcher, client } = setup(() => ok({}));
    await expect(client.get(PATH, KEY, '')).rejects.toMatchObject({
      kind: 'AUTH_REQUIRED',
      message: 'Connect an EVE character before requesting protected ESI data.',
    });
    expect(fetcher).not.toHaveBeenCalled();
  });

  it('revalidates an expired entry and leaves it untouched on 304', async () => {
    await seed(stored(PAST));
    const before = await storedNow();
    const { fetcher, client } = setup(() => ({ status: 304, headers: { Expires: FUTURE }, body: '' }));
    await expect(client.get(PATH, KEY, PILOT)).resolves.toEqual({
      data: { total_sp: 1 },
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T10:00:00.000Z',
    });
    expect(fetcher).toHaveBeenCalledWith(`https://esi.evetech.net${PATH}`, { characterId: PILOT, ifNoneMatch: '"old"' });
    expect(await storedNow()).toEqual(before);
    await client.get(PATH, KEY, PILOT);
    expect(fetcher).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['an unparsable expiry', stored('tomorrow', null)],
    ['an entry without ETag', stored(PAST, null)],
  ])('requests without If-None-Match for %s', async (_label, entry) => {
    await seed(entry);
    const { fetcher, client } = setup(() => ok({ total_sp: 2 }));
    await expect(client.get(PATH, KEY, PILOT)).resolves.toMatchObject({ status: 'LIVE DATA', data: { total_sp: 2 } });
    expect(fetcher.mock.calls[0][1]).toEqual({ characterId: PILOT });
  });

  it('stores a 200 with its ETag and Expires as received', async () => {
    const { client } = setup(() => ok({ total_sp: 2 }, { ETag: 'W/"new"', Expires: FUTURE }));
    await expect(client.get(PATH, KEY, PILOT)).resolves.toEqual({
      data: { total_sp: 2 },
      status: 'LIVE DATA',
      fetchedAt: '2026-12-14T17:25:03.118Z',
    });
    expect(await storedNow()).toEqual({
      data: { total_sp: 2 },
      etag: 'W/"new"',
      expiresAt: FUTURE,
      fetchedAt: '2026-12-14T17:25:03.118Z',
    });
  });

  it('gives a 200 without Expires or ETag one minute', async () => {
    const { client } = setup(() => ok([1]));
    await client.get(PATH, KEY, PILOT);
    expect(await storedNow()).toEqual({
      data: [1],
      expiresAt: '2026-12-14T17:26:03.118Z',
      fetchedAt: '2026-12-14T17:25:03.118Z',
    });
  });

  it.each([
    ['a 429 with Retry-After 30', { status: 429, headers: { 'Retry-After': '30' }, body: '' }, { kind: 'RATE_LIMITED', message: 'ESI asked ORVELLA to slow down.', retryAfterSeconds: 30 }],
    ['a 503', { status: 503, headers: {}, body: '' }, { kind: 'UNAVAILABLE', message: 'ESI returned 503.' }],
  ])('throws for %s even over an expired entry, and writes nothing', async (_label, response, error) => {
    await seed(stored(PAST));
    const before = await storedNow();
    const { client } = setup(() => response);
    const failure = await client.get(PATH, KEY, PILOT).catch((caught: unknown) => caught);
    expect(failure).toBeInstanceOf(EsiClientError);
    const { kind, message, retryAfterSeconds } = failure as EsiClientError;
    expect(JSON.parse(JSON.stringify({ kind, message, retryAfterSeconds }))).toEqual(error);
    expect(isEsiClientError(failure)).toBe(true);
    expect(await storedNow()).toEqual(before);
  });

  it.each([
    ['a 420', { status: 420, headers: { 'X-ESI-Error-Limit-Remain': '12' }, body: '{"error":"limited"}' }],
    ['a 200 with error limit 0', { status: 200, headers: { 'X-ESI-Error-Limit-Remain': '0' }, body: '{"total_sp":2}' }],
  ])('while the error limit is spent serves the stored entry on %s, or says the limit is reached', async (_label, response) => {
    await seed(stored(PAST));
    const before = await storedNow();
    const { client } = setup(() => response);
    await expect(client.get(PATH, KEY, 'tok')).resolves.toEqual({
      data: { total_sp: 1 },
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T10:00:00.000Z',
      refreshFailure: 'ESI error limit reached. Requests are paused until CCP resets it.',
    });
    expect(await storedNow()).toEqual(before);

    useFreshResponseStore();
    await expect(client.get(PATH, KEY, 'tok')).rejects.toMatchObject({
      kind: 'ERROR_LIMIT_REACHED',
      message: 'ESI error limit reached. Requests are paused until CCP resets it.',
    });
    expect(await storedNow()).toBeUndefined();
  });

  it.each([
    ['without the header', {}],
    ['with Retry-After 0', { 'Retry-After': '0' }],
    ['with a date in Retry-After', { 'Retry-After': 'Mon, 14 Dec 2026 17:30:00 GMT' }],
  ])('leaves retryAfterSeconds out %s', async (_label, headers) => {
    const { client } = setup(() => ({ status: 429, headers, body: '' }));
    const failure = (await client.get(PATH, KEY, PILOT).catch((caught: unknown) => caught)) as EsiClientError;
    expect(failure.kind).toBe('RATE_LIMITED');
    expect('retryAfterSeconds' in failure).toBe(false);
  });

  it('treats a 304 without an entry as an error status', async () => {
    const { client } = setup(() => ({ status: 304, headers: {}, body: '' }));
    await expect(client.get(PATH, KEY, PILOT)).rejects.toMatchObject({ kind: 'UNAVAILABLE', message: 'ESI returned 304.' });
  });

  describe('falls back to an expired entry, or says nothing is saved', () => {
    const failures: [string, () => EsiHttpResponse | Promise<EsiHttpResponse>, string][] = [
      [
        'the host command fails',
        () => Promise.reject('ORVELLA could not reach CCP ESI. Check your internet connection and try again.'),
        'ORVELLA could not reach CCP ESI. Check your internet connection and try again.',
      ],
      ['the body is not JSON', () => ({ status: 200, headers: {}, body: '<html>' }), 'CCP ESI returned a response that ORVELLA could not read.'],
    ];
    it.each(failures)('when %s', async (_label, answer, refreshFailure) => {
      await seed(stored(PAST));
      const before = await storedNow();
      await expect(setup(answer).client.get(PATH, KEY, PILOT)).resolves.toEqual({
        data: { total_sp: 1 },
        status: 'CACHED DATA',
        fetchedAt: '2026-12-14T10:00:00.000Z',
        refreshFailure,
      });
      expect(await storedNow()).toEqual(before);
      useFreshResponseStore();
      await expect(setup(answer).client.get(PATH, KEY, PILOT)).rejects.toMatchObject({
        kind: 'UNAVAILABLE',
        message: 'ESI is unavailable and no saved response exists.',
      });
    });

  });

  it.each([
    ['a 420', () => ({ status: 420, headers: {}, body: '' }), 'ERROR_LIMIT_REACHED'],
    ['a 304', () => ({ status: 304, headers: {}, body: '' }), 'UNAVAILABLE'],
    ['an unreachable host', () => Promise.reject('ORVELLA could not reach CCP ESI.'), 'UNAVAILABLE'],
  ] as const)('serves nothing read before a disconnect that came while %s was on its way', async (_label, answer, kind) => {
    await seed(stored(PAST));
    const { client } = setup(async () => {
      await clearCharacterEsiCache(PILOT);
      return answer();
    });
    await expect(client.get(PATH, KEY, PILOT)).rejects.toMatchObject({ kind });
  });

  it('keeps a live answer when the store refuses to write it, and the old entry stays', async () => {
    await seed(stored(PAST));
    const before = await storedNow();
    const cache = new EsiResponseCache();
    const full = { load: (key: string) => cache.load(key), save: async () => { throw new DOMException('full', 'QuotaExceededError'); } };
    const client = new EsiClient({ fetcher: async () => ok({ total_sp: 9 }), cache: full, now: () => NOW });
    await expect(client.get(PATH, KEY, PILOT)).resolves.toEqual({
      data: { total_sp: 9 },
      status: 'LIVE DATA',
      fetchedAt: '2026-12-14T17:25:03.118Z',
    });
    expect(await storedNow()).toEqual(before);
  });
});

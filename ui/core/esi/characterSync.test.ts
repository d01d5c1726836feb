// @vitest-environment jsdom
import { assetRows, assetTableFromPacked } from './assetTable';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearCharacterEsiCache, EsiResponseCache } from './esiCache';
import { createCharacterSync, readPageCount } from './characterSync';
import type { EsiHttpResponse, EsiPilotRequest } from './esiTransport';
import { loadEntry, seedEntry, storedValue, storeRawValue, useFreshResponseStore } from './responseStoreTestKit';

const ID = '90000001';
const ASSET_KEY = `character:${ID}:assets`;
const T0 = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const httpDate = (ms: number) => new Date(ms).toUTCString();

const rifterInHangar = { item_id: 1, type_id: 587, quantity: 1, location_id: 60003760, location_type: 'station', location_flag: 'Hangar', is_singleton: false };
const tritanium = { item_id: 2, type_id: 34, quantity: 5000, location_id: 60003760, location_type: 'station', location_flag: 'Hangar', is_singleton: false };
const drakeInContainer = { item_id: 3, type_id: 24698, quantity: 1, location_id: 1, location_type: 'item', location_flag: 'Unlocked', is_singleton: true };

// A store that reads as usual and refuses every write, as a full disk does.
function fullStore() {
  const cache = new EsiResponseCache();
  return {
    load: (key: string) => cache.load(key),
    save: async () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    },
  };
}

interface Deferred {
  url: string;
  resolve(response: EsiHttpResponse): void;
  reject(reason: unknown): void;
}

function harness({ refuseWrites = false } = {}) {
  let now = T0;
  const pending: Deferred[] = [];
  const transport = vi.fn(
    (url: string, _request: EsiPilotRequest) =>
      new Promise<EsiHttpResponse>((resolve, reject) => {
        pending.push({ url, resolve, reject });
      }),
  );
  const ensureAccess = vi.fn(async (_characterId: string): Promise<unknown> => undefined);
  const sync = createCharacterSync({
    now: () => now,
    transport,
    ensureAccess,
    cache: refuseWrites ? fullStore() : new EsiResponseCache(),
  });
  // Lets the store's IndexedDB work (several event-loop turns) run.
  const flush = async () => {
    for (let turn = 0; turn < 25; turn += 1) await new Promise((resolve) => setTimeout(resolve, 0));
  };
  const answer = async (url: string, response: EsiHttpResponse) => {
    await flush();
    const request = pending.find((item) => item.url === url);
    if (!request) throw new Error(`no request for ${url}; have ${pending.map((item) => item.url).join(', ')}`);
    pending.splice(pending.indexOf(request), 1);
    request.resolve(response);
    await flush();
  };
  return {
    sync,
    transport,
    ensureAccess,
    pending,
    flush,
    answer,
    advance(ms: number) {
      now += ms;
    },
    get now() {
      return now;
    },
  };
}

const page = (n: number) => `https://esi.evetech.net/v5/characters/${ID}/assets/?page=${n}`;
const rows = (body: unknown, headers: Record<string, string> = {}): EsiHttpResponse => ({ status: 200, headers, body: JSON.stringify(body) });

function seedAssets(expiresAt: string, assets: unknown[] = [tritanium]) {
  return seedEntry(ASSET_KEY, { data: { assets, pages: 1 }, expiresAt, fetchedAt: '2026-12-14T12:00:00.000Z' });
}

describe('asset snapshot', () => {
  beforeEach(() => useFreshResponseStore());

  it('reads page 1 first, then pages 2 and 3 together, and stores them in order with the earliest expiry', async () => {
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.flush();
    expect(h.transport.mock.calls.map((call) => call[0])).toEqual([page(1)]);
    expect(h.transport.mock.calls[0][1]).toEqual({ characterId: ID });
    await h.answer(page(1), rows([rifterInHangar], { 'X-Pages': '3', Expires: httpDate(T0 + 300_000) }));
    expect(h.pending.map((item) => item.url)).toEqual([page(2), page(3)]);
    await h.answer(page(3), rows([drakeInContainer], { Expires: httpDate(T0 + 120_000) }));
    await h.answer(page(2), rows([tritanium], { Expires: httpDate(T0 + 240_000) }));
    const snapshot = await loading;
    expect(assetRows(snapshot.table)).toEqual([rifterInHangar, tritanium, drakeInContainer]);
    expect(snapshot.status).toBe('LIVE DATA');
    expect(snapshot.fetchedAt).toBe('2026-12-14T17:00:00.000Z');
    const stored = await loadEntry(ASSET_KEY);
    expect(stored).toMatchObject({ data: { pages: 3 }, expiresAt: '2026-12-14T17:02:00.000Z', fetchedAt: '2026-12-14T17:00:00.000Z' });
    expect(assetRows(assetTableFromPacked((stored?.data as { table?: unknown }).table)!)).toEqual([rifterInHangar, tritanium, drakeInContainer]);
    expect(h.ensureAccess).toHaveBeenCalledTimes(1);
  });

  it('lists packaged and assembled hulls wherever they are, and nothing else', async () => {
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar, tritanium, drakeInContainer]));
    expect((await loading).ownedShips).toEqual([
      { ...rifterInHangar, name: 'Rifter' },
      { ...drakeInContainer, name: 'Drake' },
    ]);
  });

  it.each([
    ['absent', undefined, 1],
    ['"1"', '1', 1],
    ['"0"', '0', 1],
    ['not a number', 'many', 1],
    ['empty', '', 1],
    ['"2"', '2', 2],
  ])('reads X-Pages %s as %i page(s)', (_label, header, count) => {
    expect(readPageCount(header)).toBe(count);
  });

  it.each([['absent', {}], ['"0"', { 'X-Pages': '0' }], ['garbage', { 'X-Pages': 'x' }]])(
    'reads only page 1 when X-Pages is %s',
    async (_label, headers) => {
      const h = harness();
      const loading = h.sync.loadAssetSnapshot(ID);
      await h.answer(page(1), rows([tritanium], headers));
      expect(assetRows((await loading).table)).toEqual([tritanium]);
      expect(h.transport).toHaveBeenCalledTimes(1);
    },
  );

  it('gives a page without Expires five minutes, and uses five minutes when no expiry parses', async () => {
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([], { 'X-Pages': '2', Expires: httpDate(T0 + 600_000) }));
    await h.answer(page(2), rows([]));
    await loading;
    expect((await loadEntry(ASSET_KEY))?.expiresAt).toBe('2026-12-14T17:05:00.000Z');

    useFreshResponseStore();
    const other = harness();
    const second = other.sync.loadAssetSnapshot(ID);
    await other.answer(page(1), rows([], { Expires: 'whenever' }));
    await second;
    expect((await loadEntry(ASSET_KEY))?.expiresAt).toBe('2026-12-14T17:05:00.000Z');
  });

  it('shares one load between callers that ask at the same moment', async () => {
    const h = harness();
    const first = h.sync.loadAssetSnapshot(ID);
    const second = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([tritanium]));
    expect(await first).toBe(await second);
    expect(h.ensureAccess).toHaveBeenCalledTimes(1);
    expect(h.transport).toHaveBeenCalledTimes(1);
  });

  it('stores nothing for a pilot disconnected while the pages were read, and keeps later loads working', async () => {
    const h = harness();
    const load = h.sync.loadAssetSnapshot(ID);
    await h.flush();
    await clearCharacterEsiCache(ID);
    await h.answer(page(1), rows([tritanium]));
    expect((await load).status).toBe('LIVE DATA');
    expect(await storedValue(ASSET_KEY)).toBeUndefined();

    const again = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([tritanium]));
    await again;
    expect(await storedValue(ASSET_KEY)).toBeDefined();
  });

  it('serves no rows from before a disconnect when the load running across it fails, nor after a reconnect', async () => {
    await seedAssets(httpDate(T0 - 1_000));
    const h = harness();
    const across = h.sync.loadAssetSnapshot(ID);
    await h.flush();
    await clearCharacterEsiCache(ID);
    // Reconnected at once: the load from before the disconnect is not shared.
    const afterReconnect = h.sync.loadAssetSnapshot(ID);
    await h.flush();
    expect(h.pending.map((item) => item.url)).toEqual([page(1), page(1)]);
    const unavailable = 'CCP assets are unavailable and no saved asset response exists.';
    const acrossFails = expect(across).rejects.toThrow(unavailable);
    const afterFails = expect(afterReconnect).rejects.toThrow(unavailable);
    await h.answer(page(1), { status: 420, headers: {}, body: '{"error":"error limited"}' });
    await h.answer(page(1), { status: 420, headers: {}, body: '{"error":"error limited"}' });
    await acrossFails;
    await afterFails;
    // Nothing stale was memoised: the next call goes to ESI again at once.
    const retry = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar]));
    expect(assetRows((await retry).table)).toEqual([rifterInHangar]);
  });

  it('does not serve a snapshot memoised before a disconnect after a reconnect', async () => {
    const h = harness();
    const first = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([tritanium], { Expires: httpDate(T0 + 300_000) }));
    await first;
    await clearCharacterEsiCache(ID);
    const again = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar]));
    expect(assetRows((await again).table)).toEqual([rifterInHangar]);
  });

  it('keeps the live snapshot, memoised to its expiry, when the store refuses the write', async () => {
    await seedAssets(httpDate(T0 - 1_000));
    const before = await storedValue(ASSET_KEY);
    const h = harness({ refuseWrites: true });
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar], { Expires: httpDate(T0 + 60_000) }));
    const live = await loading;
    expect(live.status).toBe('LIVE DATA');
    expect(assetRows(live.table)).toEqual([rifterInHangar]);
    expect(await storedValue(ASSET_KEY)).toEqual(before);
    h.advance(59_000);
    expect(await h.sync.loadAssetSnapshot(ID)).toBe(live);
    expect(h.transport).toHaveBeenCalledTimes(1);
  });

  it('serves the memo until the expiry, then goes to ESI again', async () => {
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([tritanium], { Expires: httpDate(T0 + 60_000) }));
    const live = await loading;
    h.advance(59_000);
    expect(await h.sync.loadAssetSnapshot(ID)).toBe(live);
    expect(h.transport).toHaveBeenCalledTimes(1);
    h.advance(1_000);
    const again = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar]));
    expect(assetRows((await again).table)).toEqual([rifterInHangar]);
    expect(h.ensureAccess).toHaveBeenCalledTimes(2);
  });

  it('serves a fresh stored entry without asking the host for access', async () => {
    await seedAssets(httpDate(T0 + 60_000), [rifterInHangar]);
    const h = harness();
    h.ensureAccess.mockRejectedValue(new Error('offline'));
    const served = await h.sync.loadAssetSnapshot(ID);
    expect(assetRows(served.table)).toEqual([rifterInHangar]);
    expect(served).toMatchObject({
      ownedShips: [{ ...rifterInHangar, name: 'Rifter' }],
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T12:00:00.000Z',
    });
    expect(h.ensureAccess).not.toHaveBeenCalled();
    expect(h.transport).not.toHaveBeenCalled();
  });

  it('falls back to an expired entry for 30 seconds, writing nothing, then tries again', async () => {
    await seedAssets(httpDate(T0 - 1_000));
    const before = await storedValue(ASSET_KEY);
    const h = harness();
    h.ensureAccess.mockRejectedValueOnce('No protected EVE connection was found. Connect the character again in Settings.');
    const fallback = await h.sync.loadAssetSnapshot(ID);
    expect(assetRows(fallback.table)).toEqual([tritanium]);
    expect(fallback).toMatchObject({ status: 'CACHED DATA', fetchedAt: '2026-12-14T12:00:00.000Z' });
    expect(await storedValue(ASSET_KEY)).toEqual(before);
    h.advance(29_999);
    await h.sync.loadAssetSnapshot(ID);
    expect(h.ensureAccess).toHaveBeenCalledTimes(1);
    h.advance(1);
    const retry = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar]));
    const retried = await retry;
    expect(retried.status).toBe('LIVE DATA');
    expect(assetRows(retried.table)).toEqual([rifterInHangar]);
  });

  it('fails the whole load when one page fails, and stores none of the rows', async () => {
    await seedAssets(httpDate(T0 - 1_000));
    const before = await storedValue(ASSET_KEY);
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([rifterInHangar], { 'X-Pages': '3' }));
    await h.answer(page(2), rows([drakeInContainer]));
    await h.answer(page(3), { status: 500, headers: {}, body: '' });
    const served = await loading;
    expect(served.status).toBe('CACHED DATA');
    expect(assetRows(served.table)).toEqual([tritanium]);
    expect(await storedValue(ASSET_KEY)).toEqual(before);
  });

  it('says assets are unavailable with nothing stored, and tries again on the next call', async () => {
    const h = harness();
    const failing = expect(h.sync.loadAssetSnapshot(ID)).rejects.toThrow(
      'CCP assets are unavailable and no saved asset response exists.',
    );
    await h.answer(page(1), { status: 403, headers: {}, body: '{"error":"forbidden"}' });
    await failing;
    const retry = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([]));
    await expect(retry).resolves.toMatchObject({ status: 'LIVE DATA' });
  });

  it('refuses a page count no hangar could have instead of flooding the host', async () => {
    const h = harness();
    const loading = expect(h.sync.loadAssetSnapshot(ID)).rejects.toThrow(
      'CCP assets are unavailable and no saved asset response exists.',
    );
    await h.answer(page(1), rows([], { 'X-Pages': '100000000' }));
    await loading;
    expect(h.transport).toHaveBeenCalledTimes(1);
  });

  it('reads a stored entry that is not an asset list as absent', async () => {
    await storeRawValue(ASSET_KEY, { data: 'rows', expiresAt: httpDate(T0 + 60_000), fetchedAt: 'x' });
    const h = harness();
    const loading = h.sync.loadAssetSnapshot(ID);
    await h.answer(page(1), rows([tritanium]));
    await expect(loading).resolves.toMatchObject({ status: 'LIVE DATA' });
  });

  it('keeps pilots apart and swallows failures in the background refresh', async () => {
    const h = harness();
    const refresh = h.sync.refreshAssetSnapshot(ID);
    const other = h.sync.loadAssetSnapshot('90000002');
    await h.flush();
    expect(h.transport).toHaveBeenCalledTimes(2);
    await h.answer(page(1), { status: 502, headers: {}, body: '' });
    await expect(refresh).resolves.toBeUndefined();
    await h.answer('https://esi.evetech.net/v5/characters/90000002/assets/?page=1', rows([]));
    await expect(other).resolves.toMatchObject({ status: 'LIVE DATA' });
  });
});

describe('training snapshot', () => {
  const skillsUrl = `https://esi.evetech.net/v4/characters/${ID}/skills/`;
  const queueUrl = `https://esi.evetech.net/v2/characters/${ID}/skillqueue/`;
  const attributesUrl = `https://esi.evetech.net/v1/characters/${ID}/attributes/`;
  const skills = { skills: [{ skill_id: 3300, active_skill_level: 5, trained_skill_level: 5 }], total_sp: 5_000_000 };
  const queue = [{ skill_id: 3394, finished_level: 4, queue_position: 0 }];
  const attributes = { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 };
  const storedAttributes = { attributes, status: 'CACHED DATA', fetchedAt: '2026-12-14T16:00:00.000Z' };
  const seed = (dataset: string, data: unknown, expiresAt: string) =>
    seedEntry(`character:${ID}:${dataset}`, { data, etag: '"e"', expiresAt, fetchedAt: `2026-12-14T16:00:00.000Z` });
  const seedAll = async (expiresAt: string) => {
    await seed('skills', skills, expiresAt);
    await seed('skillqueue', queue, expiresAt);
    await seed('attributes', { ...attributes, bonus_remaps: 1 }, expiresAt);
  };

  beforeEach(() => useFreshResponseStore());

  it('is live when the skills came from the cache and the queue was fetched; attributes carry their own source', async () => {
    await seed('skills', skills, httpDate(T0 + 60_000));
    const h = harness();
    const loading = h.sync.loadTrainingSnapshot(ID);
    await h.flush();
    expect(h.pending.map((item) => item.url)).toEqual([queueUrl, attributesUrl]);
    await h.answer(queueUrl, rows(queue));
    await h.answer(attributesUrl, rows({ ...attributes, bonus_remaps: 0 }));
    await expect(loading).resolves.toEqual({
      skills,
      queue,
      status: 'LIVE DATA',
      fetchedAt: '2026-12-14T16:00:00.000Z',
      attributes: { attributes, status: 'LIVE DATA', fetchedAt: '2026-12-14T17:00:00.000Z' },
    });
    expect(await loadEntry(`character:${ID}:attributes`)).toMatchObject({ data: { ...attributes, bonus_remaps: 0 } });
  });

  it('reads all three at once and is cached when none was live', async () => {
    await seedAll(httpDate(T0 - 1));
    const h = harness();
    const loading = h.sync.loadTrainingSnapshot(ID);
    await h.flush();
    expect(h.pending.map((item) => item.url).sort()).toEqual([attributesUrl, queueUrl, skillsUrl].sort());
    for (const url of [skillsUrl, queueUrl, attributesUrl]) await h.answer(url, { status: 304, headers: {}, body: '' });
    await expect(loading).resolves.toMatchObject({ status: 'CACHED DATA', skills, queue, attributes: storedAttributes });
  });

  it('asks the host for access even when every entry is fresh; without it it serves what is stored, or fails', async () => {
    await seedAll(httpDate(T0 + 60_000));
    const h = harness();
    await expect(h.sync.loadTrainingSnapshot(ID)).resolves.toMatchObject({ status: 'CACHED DATA' });
    expect(h.ensureAccess).toHaveBeenCalledTimes(1);
    const refused = new Error('CCP could not refresh the secure EVE connection. Connect the character again in Settings.');
    h.ensureAccess.mockRejectedValueOnce(refused);
    await expect(h.sync.loadTrainingSnapshot(ID)).resolves.toMatchObject({
      status: 'CACHED DATA',
      skills,
      queue,
      attributes: storedAttributes,
    });
    expect(h.transport).not.toHaveBeenCalled();
    useFreshResponseStore();
    h.ensureAccess.mockRejectedValueOnce(refused);
    await expect(h.sync.loadTrainingSnapshot(ID)).rejects.toThrow(refused.message);
  });

  // The client keeps its typed errors; the loader serves the last good answer.
  it.each([
    ['a 503', { status: 503, headers: {}, body: '' }, 'ESI returned 503.'],
    ['a 420', { status: 420, headers: { 'X-ESI-Error-Limit-Remain': '0' }, body: '' }, 'ESI error limit reached. Requests are paused until CCP resets it.'],
    ['a 429', { status: 429, headers: { 'Retry-After': '12' }, body: '' }, 'ESI asked ORVELLA to slow down.'],
  ])('serves expired entries as cached data with their own time and the failure on %s', async (_label, failure, sentence) => {
    await seedAll(httpDate(T0 - 1));
    const h = harness();
    const loading = h.sync.loadTrainingSnapshot(ID);
    for (const url of [skillsUrl, queueUrl, attributesUrl]) await h.answer(url, failure);
    await expect(loading).resolves.toEqual({
      skills,
      queue,
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T16:00:00.000Z',
      attributes: storedAttributes,
      refreshFailure: sentence,
    });
  });

  it.each([
    ['a 503 with nothing stored', { status: 503, headers: {}, body: '' }],
    ['a body without the five attributes', rows({ charisma: 17, intelligence: 19, memory: 20, perception: 27 })],
  ])('leaves the attributes out, and the skills in, on %s', async (_label, answer) => {
    const h = harness();
    const loading = h.sync.loadTrainingSnapshot(ID);
    await h.answer(skillsUrl, rows(skills));
    await h.answer(queueUrl, rows(queue));
    await h.answer(attributesUrl, answer);
    const snapshot = await loading;
    expect(snapshot).toMatchObject({ skills, queue, status: 'LIVE DATA' });
    expect(snapshot).not.toHaveProperty('attributes');
  });

  it('fails with the error of the read that failed when nothing is stored for it', async () => {
    await seed('skills', skills, httpDate(T0 + 60_000));
    const h = harness();
    const loading = expect(h.sync.loadTrainingSnapshot(ID)).rejects.toMatchObject({ kind: 'RATE_LIMITED', retryAfterSeconds: 12 });
    await h.answer(queueUrl, { status: 429, headers: { 'Retry-After': '12' }, body: '' });
    await loading;
    const outage = h.sync.loadTrainingSnapshot(ID);
    const failing = expect(outage).rejects.toMatchObject({ kind: 'UNAVAILABLE', message: 'ESI returned 503.' });
    await h.answer(queueUrl, { status: 503, headers: {}, body: '' });
    await failing;
  });

  it('refuses a skills body without a skill list', async () => {
    const h = harness();
    const loading = expect(h.sync.loadTrainingSnapshot(ID)).rejects.toMatchObject({ kind: 'UNAVAILABLE' });
    await h.answer(skillsUrl, rows({ total_sp: 1 }));
    await h.answer(queueUrl, rows(queue));
    await h.answer(attributesUrl, rows(attributes));
    await loading;
  });
});

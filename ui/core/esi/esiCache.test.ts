// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { cacheWriteGuard, clearCharacterEsiCache, ESI_CACHE_PREFIX, EsiResponseCache, parseExpiry } from './esiCache';
import { storedKeys, storedValue, storeRawValue, useFreshResponseStore } from './responseStoreTestKit';

const entry = { data: { skills: [] }, etag: '"abc"', expiresAt: 'Mon, 14 Dec 2026 17:30:00 GMT', fetchedAt: '2026-12-14T17:25:03.118Z' };

// A hangar of `count` rows: nested containers, optional fields, long numbers.
function hangar(count: number) {
  return Array.from({ length: count }, (_, index) => ({
    is_singleton: index % 3 === 0,
    item_id: 1_040_000_000_000 + index,
    location_flag: index % 5 === 0 ? 'Hangar' : 'Unlocked',
    location_id: index % 5 === 0 ? 60003760 : 1_040_000_000_000 + (index - (index % 5)),
    location_type: index % 5 === 0 ? 'station' : 'item',
    quantity: index * 7 + 1,
    type_id: 34 + (index % 40),
    ...(index % 11 === 0 ? { is_blueprint_copy: true } : {}),
  }));
}

describe('ESI response store', () => {
  const cache = new EsiResponseCache();
  beforeEach(() => {
    localStorage.clear();
    useFreshResponseStore();
  });

  it('round-trips entries of every shape, packing only lists of flat rows', async () => {
    const fittings = [{ fitting_id: 1, items: [{ flag: 'HiSlot0', quantity: 1, type_id: 482 }], name: 'A' }];
    const shapes: [string, unknown][] = [
      ['skills', { skills: [{ skill_id: 3300, active_skill_level: 5 }], total_sp: 9 }],
      ['skillqueue', []],
      ['fittings', fittings],
      ['roles', { roles: ['Director'], roles_at_hq: [] }],
      ['mixed', [{ a: 1 }, { a: 'one' }]],
      ['identity', 'text'],
    ];
    for (const [dataset, data] of shapes) {
      await cache.save(`character:1:${dataset}`, { ...entry, data });
      expect(await cache.load(`character:1:${dataset}`)).toEqual({ ...entry, data });
    }
    expect(await storedValue('character:1:skills')).toMatchObject({ packed: ['skills'] });
    expect(await storedValue('character:1:fittings')).not.toHaveProperty('packed');
    expect(await storedValue('character:1:mixed')).not.toHaveProperty('packed');
  });

  it('keeps a hangar far above localStorage\'s 5 MiB, without touching localStorage', async () => {
    const assets = hangar(120_000);
    expect(JSON.stringify(assets).length).toBeGreaterThan(5.5 * 1024 * 1024);
    await cache.save('character:1:assets', { data: { assets, pages: 120 }, expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt });
    const back = await cache.load('character:1:assets');
    expect((back?.data as { assets: unknown[] }).assets).toEqual(assets);
    expect(localStorage.length).toBe(0);
  }, 30_000);

  it.each([
    ['missing', undefined],
    ['a number', 5],
    ['without expiry', { data: 1, fetchedAt: entry.fetchedAt }],
    ['without data', { expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt }],
    ['packed but not columns', { ...entry, data: { skills: 'x' }, packed: ['skills'] }],
    ['packed with a short column', { ...entry, data: { count: 2, columns: [{ key: 'a', kind: 'number', values: new Float64Array(1) }] }, packed: true }],
    ['packed with a word out of range', { ...entry, data: { count: 1, columns: [{ key: 'a', kind: 'string', words: [], values: new Uint32Array(1) }] }, packed: true }],
    ['packed with a __proto__ column', { ...entry, data: { count: 1, columns: [{ key: '__proto__', kind: 'boolean', values: new Uint8Array(1) }] }, packed: true }],
  ])('reads a stored value that is %s as nothing', async (_label, value) => {
    if (value !== undefined) await storeRawValue('character:1:skills', value);
    expect(await cache.load('character:1:skills')).toBeUndefined();
  });

  it('drops an ETag that is not text', async () => {
    await storeRawValue('k', { ...entry, etag: 7 });
    expect(await cache.load('k')).toEqual({ data: entry.data, expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt });
  });

  it('reads both expiry forms', () => {
    expect(parseExpiry('Mon, 14 Dec 2026 17:30:00 GMT')).toBe(Date.UTC(2026, 11, 14, 17, 30));
    expect(parseExpiry('2026-12-14T17:30:00.000Z')).toBe(Date.UTC(2026, 11, 14, 17, 30));
    expect(parseExpiry('soon')).toBeUndefined();
    expect(parseExpiry('')).toBeUndefined();
  });

  it('moves entries an older version left in localStorage, once, and frees their space', async () => {
    localStorage.setItem(`${ESI_CACHE_PREFIX}character:7:skills`, JSON.stringify(entry));
    localStorage.setItem(`${ESI_CACHE_PREFIX}character:7:assets`, '{"data":');
    localStorage.setItem('orvella.notes.v1', '[]');
    expect(await cache.load('character:7:skills')).toEqual(entry);
    expect(Object.keys(localStorage)).toEqual(['orvella.notes.v1']);
    expect(await storedKeys()).toEqual(['character:7:skills']);
    expect(await cache.load('character:7:assets')).toBeUndefined();
  });

  it('does not let an old localStorage entry replace a newer stored one', async () => {
    await cache.save('character:7:skills', { ...entry, etag: '"new"' });
    useFreshResponseStoreKeepingData();
    localStorage.setItem(`${ESI_CACHE_PREFIX}character:7:skills`, JSON.stringify({ ...entry, etag: '"old"' }));
    expect((await cache.load('character:7:skills'))?.etag).toBe('"new"');
    expect(localStorage.length).toBe(0);
  });

  it('serves old localStorage entries when IndexedDB cannot be opened, and refuses writes with a sentence', async () => {
    localStorage.setItem(`${ESI_CACHE_PREFIX}character:7:skills`, JSON.stringify(entry));
    const saved = globalThis.indexedDB;
    // @ts-expect-error the web view without IndexedDB
    globalThis.indexedDB = undefined;
    try {
      expect(await cache.load('character:7:skills')).toEqual(entry);
      await expect(cache.save('character:7:skills', entry)).rejects.toThrow('ORVELLA could not open its store of saved ESI responses.');
      expect(localStorage.length).toBe(1);
    } finally {
      globalThis.indexedDB = saved;
    }
  });

  it('clears one pilot and nothing else, in both stores', async () => {
    const keys = ['character:123:skills', 'character:123:assets', 'character:1234:skills', 'character:12:skills', 'character:123'];
    for (const key of keys) await cache.save(key, entry);
    localStorage.setItem(`${ESI_CACHE_PREFIX}character:123:fittings`, JSON.stringify(entry));
    localStorage.setItem('orvella.station-name.v1.60003760', '{}');
    const disconnectedDuringLoad = cacheWriteGuard('character:123:assets');
    // The old localStorage entry may be moved and cleared in one go.
    await clearCharacterEsiCache('123');
    expect(await storedKeys()).toEqual(['character:123', 'character:1234:skills', 'character:12:skills']);
    expect(Object.keys(localStorage)).toEqual(['orvella.station-name.v1.60003760']);
    await cache.save('character:123:assets', entry, disconnectedDuringLoad);
    expect(await storedValue('character:123:assets')).toBeUndefined();
  });
});

// A restart: same stored data, a new connection.
function useFreshResponseStoreKeepingData() {
  // The connection is held per factory; a proxy of the same factory opens anew.
  const factory = globalThis.indexedDB;
  globalThis.indexedDB = Object.create(factory) as IDBFactory;
}

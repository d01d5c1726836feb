// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { clearCharacterEsiCache, ESI_CACHE_PREFIX, EsiResponseCache, parseExpiry } from './esiCache';

const entry = { data: { skills: [] }, etag: '"abc"', expiresAt: 'Mon, 14 Dec 2026 17:30:00 GMT', fetchedAt: '2026-12-14T17:25:03.118Z' };

describe('ESI response cache', () => {
  const cache = new EsiResponseCache();
  beforeEach(() => localStorage.clear());

  it('round-trips an entry under the versioned key', () => {
    cache.save('character:1:skills', entry);
    expect(JSON.parse(localStorage.getItem(`${ESI_CACHE_PREFIX}character:1:skills`) as string)).toEqual(entry);
    expect(cache.load('character:1:skills')).toEqual(entry);
  });

  it.each([
    ['missing', undefined],
    ['not JSON', '{"data":'],
    ['a number', '5'],
    ['without expiry', JSON.stringify({ data: 1, fetchedAt: entry.fetchedAt })],
    ['without data', JSON.stringify({ expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt })],
  ])('loads an entry that is %s as nothing', (_label, text) => {
    if (text !== undefined) localStorage.setItem(`${ESI_CACHE_PREFIX}character:1:skills`, text);
    expect(cache.load('character:1:skills')).toBeUndefined();
  });

  it('drops an ETag that is not text', () => {
    localStorage.setItem(`${ESI_CACHE_PREFIX}k`, JSON.stringify({ ...entry, etag: 7 }));
    expect(cache.load('k')).toEqual({ data: entry.data, expiresAt: entry.expiresAt, fetchedAt: entry.fetchedAt });
  });

  it('reads both expiry forms', () => {
    expect(parseExpiry('Mon, 14 Dec 2026 17:30:00 GMT')).toBe(Date.UTC(2026, 11, 14, 17, 30));
    expect(parseExpiry('2026-12-14T17:30:00.000Z')).toBe(Date.UTC(2026, 11, 14, 17, 30));
    expect(parseExpiry('soon')).toBeUndefined();
    expect(parseExpiry('')).toBeUndefined();
  });

  it('clears one pilot and nothing else', () => {
    const keys = [
      'orvella.esi-cache.v1.character:123:skills',
      'orvella.esi-cache.v1.character:123:assets',
      'orvella.esi-cache.v1.character:1234:skills',
      'orvella.esi-cache.v1.character:12:skills',
      'orvella.station-name.v1.60003760',
      'orvella.eve-connection.v1',
    ];
    for (const key of keys) localStorage.setItem(key, '{}');
    clearCharacterEsiCache('123');
    expect(Object.keys(localStorage).sort()).toEqual(keys.slice(2).sort());
  });
});

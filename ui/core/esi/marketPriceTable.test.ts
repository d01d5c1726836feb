import { describe, expect, it, vi } from 'vitest';
import type { EsiCacheEntry } from './esiCache';
import { createMarketPrices, MARKET_PRICES_CACHE_KEY, packPrices } from './marketPriceTable';

const T0 = Date.parse('2026-12-15T16:00:00Z');
const BODY = [
  { type_id: 34, average_price: 4.52, adjusted_price: 4.1 },
  { type_id: 648, adjusted_price: 1_250_000 }, // no average: the adjusted price
  { type_id: 35, average_price: 0, adjusted_price: 9.5 }, // a zero average is no average
  { type_id: 36 }, // no price at all
  { type_id: 'x', average_price: 3 },
];

function harness(stored?: EsiCacheEntry) {
  let now = T0;
  const entries = new Map<string, EsiCacheEntry>(stored ? [[MARKET_PRICES_CACHE_KEY, stored]] : []);
  const cache = { load: vi.fn(async (key: string) => entries.get(key)), save: vi.fn(async (key: string, entry: EsiCacheEntry) => void entries.set(key, entry)) };
  const read = vi.fn(async () => ({ body: BODY as unknown, expires: new Date(T0 + 30 * 60_000).toUTCString(), pages: null }));
  const prices = createMarketPrices({ now: () => now, cache, read });
  return { prices, cache, read, entries, advance: (ms: number) => (now += ms) };
}

describe('market price table', () => {
  it('reads every price in one call, average else adjusted, and keeps it until ESI\'s Expires', async () => {
    const h = harness();
    const table = await h.prices.loadMarketPrices();
    expect(h.read).toHaveBeenCalledWith('/v1/markets/prices/', expect.any(Function));
    expect([34, 648, 35, 36, 99].map((id) => table.priceOf(id))).toEqual([4.52, 1_250_000, 9.5, undefined, undefined]);
    expect([table.status, table.fetchedAt, table.source]).toEqual(['LIVE DATA', new Date(T0).toISOString(), 'CCP ESI average prices']);
    expect(h.entries.get(MARKET_PRICES_CACHE_KEY)?.expiresAt).toBe(new Date(T0 + 30 * 60_000).toISOString());
    h.advance(29 * 60_000);
    expect(await h.prices.loadMarketPrices()).toBe(table);
    expect(h.read).toHaveBeenCalledTimes(1);
  });

  it('serves a fresh stored table without asking ESI, and a stale one when ESI fails', async () => {
    const stored = { data: packPrices(BODY), expiresAt: new Date(T0 + 60_000).toISOString(), fetchedAt: '2026-12-15T15:30:00.000Z' };
    const fresh = harness(stored);
    expect((await fresh.prices.loadMarketPrices()).status).toBe('CACHED DATA');
    expect(fresh.read).not.toHaveBeenCalled();

    const stale = harness({ ...stored, expiresAt: new Date(T0 - 1).toISOString() });
    stale.read.mockRejectedValueOnce('ORVELLA could not reach CCP ESI. Check your internet connection and try again.');
    const fallback = await stale.prices.loadMarketPrices();
    expect([fallback.status, fallback.fetchedAt, fallback.priceOf(34)]).toEqual(['CACHED DATA', '2026-12-15T15:30:00.000Z', 4.52]);
  });

  it('with nothing stored and ESI failing, every item has no price', async () => {
    const h = harness();
    h.read.mockRejectedValueOnce(new Error('CCP ESI returned 503.'));
    const table = await h.prices.loadMarketPrices();
    expect([table.status, table.fetchedAt, table.priceOf(34)]).toEqual(['UNAVAILABLE', null, undefined]);
  });

  it('a refused store still gives the live table', async () => {
    const h = harness();
    h.cache.save.mockRejectedValueOnce(new Error('QuotaExceededError'));
    expect((await h.prices.loadMarketPrices()).priceOf(34)).toBe(4.52);
  });
});

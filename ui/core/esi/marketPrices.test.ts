// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { MAX_MARKET_PAGES, marketPriceKey, MarketPriceSource, tradeHubByName, tradeHubs } from './marketPrices';

const NOW = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const THE_FORGE = 10000002;
const TRITANIUM = 34;
const KEY = 'orvella.market-price.v1.10000002.34';

const gateway = (status: number, body: unknown, expires: string | null = null, pages: string | null = null) => ({
  status,
  body: typeof body === 'string' ? body : JSON.stringify(body),
  etag: null,
  expires,
  retryAfter: null,
  errorLimitRemaining: null,
  pages,
});
const sell = (price: number, volume_remain: number, order_id = price * 100 + volume_remain) => ({ order_id, is_buy_order: false, price, volume_remain });
const buy = (price: number, volume_remain: number) => ({ is_buy_order: true, price, volume_remain });

describe('market prices', () => {
  let host: FakeHost;
  let now = NOW;
  const source = new MarketPriceSource({ now: () => now });
  beforeEach(() => {
    localStorage.clear();
    now = NOW;
    host = installFakeHost();
  });
  afterEach(() => host.restore());

  it('keys entries by region then type', () => {
    expect(marketPriceKey(THE_FORGE, TRITANIUM)).toBe(KEY);
  });

  it('lists the five hubs in order and falls back to Dodixie', () => {
    expect(tradeHubs.map((hub) => [hub.name, hub.regionId, hub.regionName])).toEqual([
      ['Jita', 10000002, 'The Forge'],
      ['Dodixie', 10000032, 'Sinq Laison'],
      ['Rens', 10000030, 'Heimatar'],
      ['Hek', 10000042, 'Metropolis'],
      ['Amarr', 10000043, 'Domain'],
    ]);
    expect(tradeHubByName('Hek').regionId).toBe(10000042);
    expect(tradeHubByName('Perimeter').name).toBe('Dodixie');
  });

  it('summarises the cheapest sells in ESI order for equal prices', async () => {
    const orders = [sell(5, 1, 1), sell(1, 2, 2), sell(4, 3, 3), sell(1, 4, 4), sell(3, 5, 5), sell(9, 6, 6), sell(2, 7, 7), buy(0.5, 10)];
    host.handle('fetch_eve_esi', () => gateway(200, orders, 'Mon, 14 Dec 2026 17:05:00 GMT'));
    const context = await source.getPriceContext(TRITANIUM, THE_FORGE);
    expect(host.calls[0].args).toEqual({ path: '/v1/markets/10000002/orders/?order_type=all&type_id=34' });
    expect(context).toEqual({
      typeId: 34,
      regionId: 10000002,
      lowestSell: 1,
      highestBuy: 0.5,
      sellVolume: 28,
      buyVolume: 10,
      sellOrders: [
        { price: 1, volume: 2 },
        { price: 1, volume: 4 },
        { price: 2, volume: 7 },
        { price: 3, volume: 5 },
        { price: 4, volume: 3 },
      ],
      buyOrders: [{ price: 0.5, volume: 10 }],
      updatedAt: '2026-12-14T17:00:00.000Z',
      status: 'LIVE DATA',
      source: 'CCP ESI',
      pagesRead: 1,
      pagesTotal: 1,
    });
    expect(JSON.parse(localStorage.getItem(KEY) as string)).toEqual({ value: context, expiresAt: '2026-12-14T17:05:00.000Z' });
  });

  it('handles a type with only buy orders', async () => {
    host.handle('fetch_eve_esi', () => gateway(200, [buy(3, 1), buy(7, 2), buy(5, 3)]));
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toMatchObject({
      lowestSell: null,
      sellVolume: 0,
      sellOrders: [],
      highestBuy: 7,
      buyVolume: 6,
      buyOrders: [{ price: 7, volume: 2 }, { price: 5, volume: 3 }, { price: 3, volume: 1 }],
    });
  });

  it('serves a fresh entry as cached and asks ESI again after five minutes', async () => {
    host.handle('fetch_eve_esi', () => gateway(200, [sell(4, 1)], 'Mon, 14 Dec 2026 16:00:00 GMT'));
    await source.getPriceContext(TRITANIUM, THE_FORGE);
    expect(JSON.parse(localStorage.getItem(KEY) as string).expiresAt).toBe('2026-12-14T17:05:00.000Z');
    now += 299_999;
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toMatchObject({ status: 'CACHED DATA', lowestSell: 4 });
    expect(host.calls).toHaveLength(1);
    now += 1;
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toMatchObject({ status: 'LIVE DATA' });
    expect(host.calls).toHaveLength(2);
  });

  it.each([
    ['ESI answers 503', () => gateway(503, '')],
    ['the host cannot reach ESI', () => { throw new Error('ORVELLA could not reach CCP ESI. Check your internet connection and try again.'); }],
    ['the body is not a list', () => gateway(200, { error: 'x' })],
  ])('falls back when %s, storing nothing', async (_label, answer) => {
    host.handle('fetch_eve_esi', answer);
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toEqual({
      typeId: 34,
      regionId: 10000002,
      lowestSell: null,
      highestBuy: null,
      sellVolume: 0,
      buyVolume: 0,
      sellOrders: [],
      buyOrders: [],
      updatedAt: '2026-12-14T17:00:00.000Z',
      status: 'UNAVAILABLE',
      source: 'CCP ESI',
      pagesRead: 0,
      pagesTotal: 0,
    });
    expect(localStorage.getItem(KEY)).toBeNull();

    const old = { value: { typeId: 34, regionId: THE_FORGE, lowestSell: 4, highestBuy: 3, sellVolume: 1, buyVolume: 1, sellOrders: [{ price: 4, volume: 1 }], buyOrders: [{ price: 3, volume: 1 }], updatedAt: '2026-01-01T00:00:00.000Z', status: 'LIVE DATA', source: 'CCP ESI' }, expiresAt: '2026-01-01T00:05:00.000Z' };
    localStorage.setItem(KEY, JSON.stringify(old));
    // A summary stored before pages were counted came from page 1 alone.
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toEqual({ ...old.value, status: 'CACHED DATA', pagesRead: 1, pagesTotal: 1 });
    expect(JSON.parse(localStorage.getItem(KEY) as string)).toEqual(old);
  });

  // Page n of a book of `pages` pages: one sell and one buy order, the best of
  // both on the last page.
  const bookPage = (pages: number) => ({ path }: Record<string, unknown>) => {
    const page = Number(/&page=(\d+)$/.exec(String(path))?.[1] ?? 1);
    return gateway(200, [sell(100 - page, 1), buy(page, 1)], `Mon, 14 Dec 2026 17:0${Math.min(9, 1 + (page % 7))}:00 GMT`, String(pages));
  };
  const paths = () => host.calls.map((call) => String(call.args.path));

  it('reads every page, page 1 first and the rest together, and prices from all of them', async () => {
    host.handle('fetch_eve_esi', bookPage(3));
    const context = await source.getPriceContext(TRITANIUM, THE_FORGE);
    expect(paths()).toEqual([
      '/v1/markets/10000002/orders/?order_type=all&type_id=34',
      '/v1/markets/10000002/orders/?order_type=all&type_id=34&page=2',
      '/v1/markets/10000002/orders/?order_type=all&type_id=34&page=3',
    ]);
    expect(context).toMatchObject({ lowestSell: 97, highestBuy: 3, sellVolume: 3, buyVolume: 3, pagesRead: 3, pagesTotal: 3 });
    // The earliest page expiry (page 1's, 17:02) bounds the stored entry.
    expect(JSON.parse(localStorage.getItem(KEY) as string).expiresAt).toBe('2026-12-14T17:02:00.000Z');
  });

  it(`stops at ${MAX_MARKET_PAGES} pages and says how many ESI has`, async () => {
    host.handle('fetch_eve_esi', bookPage(34));
    const context = await source.getPriceContext(TRITANIUM, THE_FORGE);
    expect(paths()).toHaveLength(MAX_MARKET_PAGES);
    expect(paths().at(-1)).toBe(`/v1/markets/10000002/orders/?order_type=all&type_id=34&page=${MAX_MARKET_PAGES}`);
    expect(context).toMatchObject({ lowestSell: 100 - MAX_MARKET_PAGES, highestBuy: MAX_MARKET_PAGES, pagesRead: MAX_MARKET_PAGES, pagesTotal: 34 });
  });

  it('fails the whole read when one page fails, and serves the stored summary', async () => {
    const stored = { value: { typeId: 34, regionId: THE_FORGE, lowestSell: 4, highestBuy: 3, sellVolume: 1, buyVolume: 1, sellOrders: [], buyOrders: [], updatedAt: '2026-01-01T00:00:00.000Z', status: 'LIVE DATA', source: 'CCP ESI', pagesRead: 2, pagesTotal: 2 }, expiresAt: '2026-01-01T00:05:00.000Z' };
    localStorage.setItem(KEY, JSON.stringify(stored));
    host.handle('fetch_eve_esi', (args) => (String(args.path).endsWith('&page=2') ? gateway(503, '') : bookPage(3)(args)));
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toEqual({ ...stored.value, status: 'CACHED DATA' });
    expect(JSON.parse(localStorage.getItem(KEY) as string)).toEqual(stored);
  });

  it('returns the live summary when the store refuses to keep it', async () => {
    host.handle('fetch_eve_esi', bookPage(1));
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    try {
      await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toMatchObject({ status: 'LIVE DATA', lowestSell: 99 });
    } finally {
      Storage.prototype.setItem = setItem;
    }
  });

  it.each([
    ['without updatedAt', { value: { lowestSell: 1 }, expiresAt: '2027-01-01T00:00:00.000Z' }],
    ['without expiresAt', { value: { updatedAt: '2026-12-14T16:59:00.000Z' } }],
    ['that is not JSON', '{'],
  ])('does not count a stored entry %s', async (_label, stored) => {
    localStorage.setItem(KEY, typeof stored === 'string' ? stored : JSON.stringify(stored));
    host.handle('fetch_eve_esi', () => gateway(500, ''));
    await expect(source.getPriceContext(TRITANIUM, THE_FORGE)).resolves.toMatchObject({ status: 'UNAVAILABLE' });
  });
});

// Public ESI lookups through the real ESI gateway command against the CCP
// simulator: station names through CCP's /v2/ route, and market orders read
// page by page up to the cap.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { MAX_MARKET_PAGES, MarketPriceSource } from '../core/esi/marketPrices';
import { resolveStationNames } from '../core/esi/stationNames';
import { startWorld, TestClock, type World } from './harness/world';

const THE_FORGE = 10000002;
const MEXALLON = 36; // 3 pages: the best buy on page 2, the cheapest sell on page 3
const ISOGEN = 37; // 21 pages: the cheapest sell on page 21

let world: World;
let clock: TestClock;

beforeAll(async () => {
  world = await startWorld();
});
beforeEach(() => {
  localStorage.clear();
  clock = new TestClock();
});
afterAll(async () => {
  await world?.stop();
});

const lastSeq = async () => (await world.sim.requests()).at(-1)?.seq ?? 0;
const esiSince = async (seq: number) => (await world.sim.requests('esi')).filter((entry) => entry.seq > seq);

describe('station names', () => {
  it('reads names through /v2/universe/stations/ and leaves out the station ESI does not know, for a day', async () => {
    const since = await lastSeq();
    const names = await resolveStationNames([60003760, 60011866, 60002959], { now: clock.now });
    expect(Object.fromEntries(names)).toEqual({
      60003760: { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', systemId: 30000142 },
      60011866: { name: 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant', systemId: 30002659 },
    });
    const requests = await esiSince(since);
    expect(requests.map((entry) => [entry.path, entry.status])).toEqual([
      ['/v2/universe/stations/60003760/', 200],
      ['/v2/universe/stations/60011866/', 200],
      ['/v2/universe/stations/60002959/', 404],
    ]);
    expect(requests.every((entry) => !entry.authorization)).toBe(true);

    // ESI's 404 is remembered for a day: the unknown station is not asked for again.
    const again = await lastSeq();
    expect((await resolveStationNames([60002959, 60003760], { now: clock.now })).size).toBe(1);
    expect(await esiSince(again)).toEqual([]);
  });
});

describe('market orders', () => {
  const source = () => new MarketPriceSource({ now: clock.now });

  it('prices from all three pages of a busy item', async () => {
    const since = await lastSeq();
    const context = await source().getPriceContext(MEXALLON, THE_FORGE);
    expect((await esiSince(since)).map((entry) => entry.path).sort()).toEqual(
      [1, 2, 3].map((page) => `/v1/markets/${THE_FORGE}/orders/?order_type=all&type_id=${MEXALLON}${page === 1 ? '' : `&page=${page}`}`).sort(),
    );
    expect(context).toMatchObject({ status: 'LIVE DATA', pagesRead: 3, pagesTotal: 3, lowestSell: 82.21, highestBuy: 60 });
    expect(context.sellOrders).toHaveLength(5);
  });

  it(`stops at ${MAX_MARKET_PAGES} of 21 pages and says so`, async () => {
    const since = await lastSeq();
    const context = await source().getPriceContext(ISOGEN, THE_FORGE);
    expect(await esiSince(since)).toHaveLength(MAX_MARKET_PAGES);
    expect(context).toMatchObject({ status: 'LIVE DATA', pagesRead: MAX_MARKET_PAGES, pagesTotal: 21 });
    // The cheapest sell of the whole book sits on page 21, past the cap.
    expect(context.lowestSell).toBeGreaterThan(28.51);
  });
});

// Route risk through the real host commands against the CCP simulator: the
// activity snapshot with its stored fallback, and zKillboard's context with
// its one-hour store and its fallback when zKillboard cannot be read.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { findRoute } from '../static/route';
import {
  communityActivityKey,
  createRouteActivitySource,
  loadSystemActivity,
  ROUTE_ACTIVITY_KEY,
  scoreRouteActivity,
} from '../core/activity/routeRisk';
import { startWorld, TestClock, type World } from './harness/world';

const JITA = 30000142;
const NIARJA = 30003504;
const AMARR = 30002187;
const HOUR_MS = 3_600_000;

let world: World;
let clock: TestClock;

beforeAll(async () => {
  world = await startWorld();
});
beforeEach(() => {
  localStorage.clear();
  clock = new TestClock();
});
afterEach(async () => {
  await world.sim.control('DELETE', '/faults');
});
afterAll(async () => {
  await world?.stop();
});

describe('route activity snapshot', () => {
  it('reads a live snapshot, then serves it as CACHED DATA with its old time while ESI answers 503', async () => {
    const live = await createRouteActivitySource({ now: clock.now }).load();
    expect(live.status).toBe('LIVE DATA');
    expect(live.kills.get(JITA)).toMatchObject({ ship_kills: 9, pod_kills: 4 });
    expect(live.jumps.get(JITA)).toBe(3120);
    expect(localStorage.getItem(ROUTE_ACTIVITY_KEY)).toContain(live.fetchedAt);

    // A restart: the stored snapshot is the only picture.
    clock.advance(2 * HOUR_MS);
    await world.sim.addFault({ kind: 'server-error', status: 503, path: '/v2/universe/system_kills/' });
    const cached = await createRouteActivitySource({ now: clock.now }).load();
    expect(cached.status).toBe('CACHED DATA');
    expect(cached.fetchedAt).toBe(live.fetchedAt);
    expect(cached.kills.get(JITA)).toMatchObject({ ship_kills: 9, pod_kills: 4 });
  });

  it('fails with ESI\'s status when nothing was ever stored', async () => {
    await world.sim.addFault({ kind: 'server-error', status: 503, path: '/v1/universe/system_jumps/' });
    await expect(createRouteActivitySource({ now: clock.now }).load()).rejects.toThrow(
      'CCP ESI returned 503 for public route activity.',
    );
  });

  it('rates Brapelille → Jita HIGH and Perimeter → Urlen ELEVATED at 6', async () => {
    const snapshot = await createRouteActivitySource({ now: clock.now }).load();
    const brapelille = findRoute('Brapelille', 'Jita', true)!;
    expect(brapelille.systems).toHaveLength(19);
    expect(scoreRouteActivity(brapelille.systems, snapshot).rating).toBe('HIGH');
    const perimeter = scoreRouteActivity(findRoute('Perimeter', 'Urlen', true)!.systems, snapshot);
    expect(perimeter).toMatchObject({ score: 6, rating: 'ELEVATED' });
  });
});

describe('zKillboard system context', () => {
  const load = (systemId: number) => loadSystemActivity(systemId, { now: clock.now });

  it('gives Jita 3 PvP losses of 5, the newest player loss\'s time read from ESI\'s killmail', async () => {
    const jita = await load(JITA);
    expect(jita).toMatchObject({ systemId: JITA, status: 'COMMUNITY DATA', reportedPvpLosses: 3, sourceName: 'zKillboard' });
    expect(jita.estimatedDestroyedValue).toBeCloseTo(1843000000.5 + 10250000 + 625500.25, 2);
    // The newest entry is an NPC loss; the newest player loss is the highest ID after it.
    expect(jita).toMatchObject({ newestKillmailId: 129000004, newestLossNote: null });
    const age = Date.now() - Date.parse(jita.newestLossAt!);
    expect(age).toBeGreaterThan(0.4 * HOUR_MS);
    expect(age).toBeLessThan(0.7 * HOUR_MS);
    expect(jita.sourceUrl).toBe(`http://127.0.0.1:${Number(process.env.ORVELLA_SIM_PORT_BASE) + 2}/system/${JITA}/`);
    const requests = await world.sim.requests('zkill');
    expect(requests.at(-1)?.path).toBe(`/api/solarSystemID/${JITA}/pastSeconds/86400/`);
    const killmailRead = (await world.sim.requests('esi')).at(-1);
    expect(killmailRead).toMatchObject({ status: 200, authorization: false });
    expect(killmailRead?.path).toMatch(/^\/v1\/killmails\/129000004\/[0-9a-f]{40}\/$/);
  });

  it('takes the newest loss from a list that is not newest first', async () => {
    const amarr = await load(AMARR);
    expect(amarr).toMatchObject({ reportedPvpLosses: 3, newestKillmailId: 129000403 });
    const age = Date.now() - Date.parse(amarr.newestLossAt!);
    expect(age).toBeLessThan(1.8 * HOUR_MS);
  });

  it('counts the losses and says why the time is missing when ESI cannot give the killmail', async () => {
    await world.sim.addFault({ kind: 'server-error', status: 503, path: '/v1/killmails/*' });
    expect(await load(AMARR)).toMatchObject({
      reportedPvpLosses: 3,
      newestLossAt: null,
      newestLossNote: 'CCP ESI returned 503 for the newest report\'s killmail, so its time is unknown.',
    });
  });

  it('gives Niarja, where every loss is an NPC kill, 0 losses and no newest report', async () => {
    expect(await load(NIARJA)).toMatchObject({ reportedPvpLosses: 0, estimatedDestroyedValue: 0, newestLossAt: null });
  });

  it('serves the stored record when zKillboard\'s gzip does not inflate, and fails without one', async () => {
    await world.sim.addFault({ service: 'zkill', kind: 'bad-gzip', count: 'unlimited' });
    await expect(load(JITA)).rejects.toThrow('zKillboard returned a response that ORVELLA could not read.');
    await world.sim.control('DELETE', '/faults');

    const fresh = await load(JITA);
    expect(JSON.parse(localStorage.getItem(communityActivityKey(JITA))!)).toMatchObject({ status: 'COMMUNITY DATA' });
    clock.advance(2 * HOUR_MS);
    await world.sim.addFault({ service: 'zkill', kind: 'bad-gzip', count: 'unlimited' });
    const fallback = await load(JITA);
    expect(fallback).toMatchObject({ status: 'CACHED DATA', reportedPvpLosses: 3, fetchedAt: fresh.fetchedAt });
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GatewayResponse } from '../host/commands';
import { noteErrorLimit } from '../host/esiErrorLimit';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { findSystemByName, type SolarSystem } from '../../static/systems';
import {
  communityActivityKey,
  createRouteActivitySource,
  loadSystemActivity,
  ROUTE_ACTIVITY_KEY,
  scoreRouteActivity,
  type RouteActivitySnapshot,
} from './routeRisk';

const T0 = Date.UTC(2026, 11, 15, 12, 0, 0, 0);
const MINUTE = 60_000;
const JITA = 30000142;

const gateway = (status: number, body: unknown): GatewayResponse => ({
  status,
  body: typeof body === 'string' ? body : JSON.stringify(body),
  etag: null,
  expires: null,
  retryAfter: null,
  errorLimitRemaining: null,
  pages: null,
  errorLimitReset: null,
});

const system = (name: string) => findSystemByName(name) as SolarSystem;

function snapshotOf(kills: [number, number, number][], jumps: [number, number][]): RouteActivitySnapshot {
  return {
    kills: new Map(kills.map(([id, ship, pod]) => [id, { system_id: id, ship_kills: ship, pod_kills: pod, npc_kills: 0 }])),
    jumps: new Map(jumps),
    fetchedAt: new Date(T0).toISOString(),
    status: 'LIVE DATA',
  };
}

describe('scoreRouteActivity', () => {
  const jita = system('Jita');
  const perimeter = system('Perimeter');
  const olettiers = system('Olettiers'); // 0.43: lower-security
  const niarja = system('Niarja');

  it.each([
    ['score 5 is LOW', [[JITA, 5, 0]], [], 5, 'LOW'],
    ['score 6 is ELEVATED', [[JITA, 6, 0]], [], 6, 'ELEVATED'],
    ['score 17 is ELEVATED', [[JITA, 2, 5]], [], 17, 'ELEVATED'],
    ['score 18 is HIGH', [[JITA, 3, 5]], [], 18, 'HIGH'],
    ['one pod kill adds 3', [[JITA, 0, 1]], [], 3, 'LOW'],
    ['250 jumps is busy', [], [[JITA, 250]], 1, 'LOW'],
    ['249 jumps is not', [], [[JITA, 249]], 0, 'LOW'],
  ] as const)('%s', (_case, kills, jumps, score, rating) => {
    const result = scoreRouteActivity([jita, perimeter], snapshotOf(kills as never, jumps as never));
    expect(result.score).toBe(score);
    expect(result.rating).toBe(rating);
  });

  it('sums every route system, lists the four reasons and keeps lower security out of the score', () => {
    const snapshot = snapshotOf([[JITA, 9, 4], [perimeter.id, 2, 1], [99, 50, 50]], [[JITA, 3120], [perimeter.id, 1880]]);
    const result = scoreRouteActivity([jita, perimeter, olettiers], snapshot);
    expect(result).toMatchObject({ shipKills: 11, podKills: 5, busySystems: 2, lowerSecuritySystems: 1, score: 28 });
    expect(result.factors).toEqual([
      { label: 'Recent ship destruction', detail: "11 in CCP's current snapshot" },
      { label: 'Recent pod destruction', detail: "5 in CCP's current snapshot" },
      { label: 'High traffic systems', detail: "2 at 250+ jumps in CCP's snapshot" },
      { label: 'Lower-security systems', detail: '1 system below 0.5 security' },
    ]);
    expect(scoreRouteActivity([olettiers, niarja], snapshot).factors[3].detail).toBe('2 systems below 0.5 security');
    expect(scoreRouteActivity([jita], snapshot).factors[3].detail).toBe('0 systems below 0.5 security');
  });

  it('rates a route without rows LOW at 0', () => {
    expect(scoreRouteActivity([jita, perimeter], snapshotOf([], []))).toMatchObject({ score: 0, rating: 'LOW' });
  });
});

describe('loadRouteActivity', () => {
  let host: FakeHost;
  let now = T0;
  const source = () => createRouteActivitySource({ now: () => now });
  const kills = [
    { system_id: JITA, ship_kills: 9, pod_kills: 4, npc_kills: 12 },
    { system_id: 30000144, ship_kills: -1.5, pod_kills: '3', npc_kills: 2 },
    { system_id: 'x', ship_kills: 1, pod_kills: 1 },
    { ship_kills: 1 },
    7,
  ];
  const jumps = [{ system_id: JITA, ship_jumps: 3120 }, { system_id: 30000144, ship_jumps: 2.5 }, { ship_jumps: 4 }];
  const answer = (killsBody: unknown = kills, jumpsBody: unknown = jumps) =>
    host.handle('fetch_eve_esi', ({ path }) =>
      path === '/v2/universe/system_kills/' ? gateway(200, killsBody) : gateway(200, jumpsBody),
    );

  beforeEach(() => {
    localStorage.clear();
    now = T0;
    host = installFakeHost();
  });
  afterEach(() => host.restore());

  it('reads both endpoints, drops rows without a system, reads bad counts as 0 and stores the snapshot', async () => {
    answer();
    const snapshot = await source().load();
    expect(host.calls.map((call) => call.args.path).sort()).toEqual(['/v1/universe/system_jumps/', '/v2/universe/system_kills/']);
    expect(snapshot.status).toBe('LIVE DATA');
    expect([...snapshot.kills.keys()]).toEqual([JITA, 30000144]);
    expect(snapshot.kills.get(30000144)).toMatchObject({ ship_kills: 0, pod_kills: 0, npc_kills: 2 });
    expect([...snapshot.jumps]).toEqual([[JITA, 3120], [30000144, 0]]);
    const stored = JSON.parse(localStorage.getItem(ROUTE_ACTIVITY_KEY)!);
    expect(stored.fetchedAt).toBe('2026-12-15T12:00:00.000Z');
    expect(stored.jumps).toEqual([{ system_id: JITA, ship_jumps: 3120 }, { system_id: 30000144, ship_jumps: 0 }]);
    expect(stored.kills[0]).toEqual(kills[0]);
  });

  it.each([
    ['one endpoint failing', () => host.handle('fetch_eve_esi', ({ path }) =>
      path === '/v1/universe/system_jumps/' ? gateway(503, '{"error":"down"}') : gateway(200, kills))],
    ['a body that is not a list', () => answer({ rows: kills })],
    ['a body that is not JSON', () => answer('<html>')],
    ['the host refusing', () => host.handle('fetch_eve_esi', () => { throw new Error('ORVELLA could not reach CCP ESI.'); })],
  ])('falls back to the stored snapshot as CACHED DATA with its old time on %s', async (_case, fail) => {
    answer();
    await source().load();
    const restarted = source();
    now = T0 + 10 * MINUTE;
    fail();
    const cached = await restarted.load();
    expect(cached.status).toBe('CACHED DATA');
    expect(cached.fetchedAt).toBe('2026-12-15T12:00:00.000Z');
    expect(cached.kills.get(JITA)?.ship_kills).toBe(9);
  });

  it('fails with the status sentence when nothing is stored, and keeps a fetched snapshot LIVE in memory', async () => {
    host.handle('fetch_eve_esi', () => gateway(503, '{}'));
    const fresh = source();
    await expect(fresh.load()).rejects.toThrow('CCP ESI returned 503 for public route activity.');
    answer();
    await fresh.load();
    host.handle('fetch_eve_esi', () => gateway(502, '{}'));
    expect((await fresh.load()).status).toBe('CACHED DATA');
    expect(fresh.current()?.status).toBe('LIVE DATA');
  });

  it.each([
    ['not JSON', '{"kills": ['],
    ['no fetchedAt', JSON.stringify({ kills: [], jumps: [] })],
    ['kills not a list', JSON.stringify({ kills: {}, jumps: [], fetchedAt: '2026-12-15T11:00:00.000Z' })],
    ['jumps not a list', JSON.stringify({ kills: [], jumps: 'none', fetchedAt: '2026-12-15T11:00:00.000Z' })],
    ['an unreadable fetchedAt', JSON.stringify({ kills: [], jumps: [], fetchedAt: 'yesterday' })],
  ])('counts a stored value with %s as absent', async (_case, text) => {
    localStorage.setItem(ROUTE_ACTIVITY_KEY, text);
    host.handle('fetch_eve_esi', () => gateway(503, '{}'));
    await expect(source().load()).rejects.toThrow('503');
  });

  it('returns the live answer when the store refuses the write', async () => {
    answer();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      expect((await source().load()).status).toBe('LIVE DATA');
    } finally {
      vi.restoreAllMocks();
    }
  });
});

describe('loadSystemActivity', () => {
  let host: FakeHost;
  let now = T0;
  const load = (id = JITA) => loadSystemActivity(id, { now: () => now });
  const hashOf = (id: number) => id.toString(16).padStart(40, 'a');
  // zKillboard's list entries carry an ID and the zkb block, never a time.
  const killmail = (id: number, npc: boolean, totalValue?: unknown) => ({
    killmail_id: id,
    zkb: { hash: hashOf(id), npc, ...(totalValue === undefined ? {} : { totalValue }) },
  });
  const losses = [
    killmail(501, false, 10_250_000),
    killmail(503, false, 1_843_000_000.5),
    killmail(504, true, 5_000_000),
    killmail(498, false),
  ];
  const times: Record<number, string> = { 503: '2026-12-15T11:30:00Z', 501: '2026-12-15T09:00:00Z' };
  const answer = (status: number, body: unknown) => host.handle('fetch_zkill_system_activity', () => gateway(status, body));
  const killmailsFromEsi = (reply: (id: number) => GatewayResponse = (id) => gateway(200, {
    killmail_id: id, killmail_time: times[id], solar_system_id: JITA, victim: { damage_taken: 1 }, attackers: [],
  })) => host.handle('fetch_eve_esi', ({ path }) => reply(Number(/^\/v1\/killmails\/(\d+)\//.exec(String(path))![1])));
  const esiPaths = () => host.calls.filter((c) => c.cmd === 'fetch_eve_esi').map((c) => c.args.path);

  beforeEach(() => {
    localStorage.clear();
    now = T0;
    host = installFakeHost();
    killmailsFromEsi();
  });
  afterEach(() => host.restore());

  it('counts non-NPC losses, sums their value, reads the highest non-NPC ID\'s time from ESI, and stores the record', async () => {
    answer(200, losses);
    const record = await load();
    expect(host.calls[0]).toEqual({ cmd: 'fetch_zkill_system_activity', args: { solarSystemId: JITA } });
    expect(esiPaths()).toEqual([`/v1/killmails/503/${hashOf(503)}/`]);
    expect(record).toEqual({
      systemId: JITA,
      reportedPvpLosses: 3,
      estimatedDestroyedValue: 1_853_250_000.5,
      newestKillmailId: 503,
      newestLossAt: '2026-12-15T11:30:00Z',
      newestLossNote: null,
      fetchedAt: '2026-12-15T12:00:00.000Z',
      status: 'COMMUNITY DATA',
      sourceName: 'zKillboard',
      sourceUrl: 'https://zkillboard.com/system/30000142/',
    });
    expect(JSON.parse(localStorage.getItem(communityActivityKey(JITA))!)).toEqual(record);
  });

  it('gives 0 losses, value 0, no newest time and no ESI read when every loss is an NPC kill', async () => {
    answer(200, [killmail(9, true, 5), killmail(8, true, 7)]);
    expect(await load()).toMatchObject({ reportedPvpLosses: 0, estimatedDestroyedValue: 0, newestLossAt: null, newestLossNote: null });
    expect(esiPaths()).toEqual([]);
  });

  it('keeps a killmail\'s time for good: the same newest killmail an hour later is not read again', async () => {
    answer(200, losses);
    await load();
    now = T0 + 61 * MINUTE;
    expect(await load()).toMatchObject({ status: 'COMMUNITY DATA', newestLossAt: '2026-12-15T11:30:00Z' });
    expect(esiPaths()).toHaveLength(1);

    answer(200, [killmail(505, false, 1), ...losses]);
    times[505] = '2026-12-15T12:50:00Z';
    now = T0 + 122 * MINUTE;
    expect(await load()).toMatchObject({ newestKillmailId: 505, newestLossAt: '2026-12-15T12:50:00Z' });
    expect(esiPaths()).toEqual([`/v1/killmails/503/${hashOf(503)}/`, `/v1/killmails/505/${hashOf(505)}/`]);
  });

  it.each([
    ['ESI answers 404', () => killmailsFromEsi(() => gateway(404, '{"error":"Not found"}')),
      'CCP ESI returned 404 for the newest report\'s killmail, so its time is unknown.'],
    ['the host cannot reach ESI', () => killmailsFromEsi(() => {
      throw new Error('ORVELLA could not reach CCP ESI. Check your internet connection and try again.');
    }), 'The newest report\'s time could not be read from CCP ESI.'],
    ['ESI gives another killmail', () => killmailsFromEsi(() => gateway(200, { killmail_id: 1, killmail_time: '2026-12-15T11:30:00Z' })),
      'The newest report\'s time could not be read from CCP ESI.'],
    ['zKillboard gives no hash', () => answer(200, [{ killmail_id: 503, zkb: { npc: false, totalValue: 5 } }]),
      'zKillboard did not give the newest report\'s killmail hash, so its time is unknown.'],
    ['ESI\'s error limit is spent', () => noteErrorLimit({ status: 420, errorLimitRemaining: '0', errorLimitReset: '30' }),
      'ESI error limit reached. Requests are paused until CCP resets it.'],
  ])('when %s keeps the count and value, leaves the time out and says why', async (_case, fail, note) => {
    answer(200, losses);
    fail();
    const record = await load();
    expect(record).toMatchObject({ status: 'COMMUNITY DATA', newestKillmailId: 503, newestLossAt: null, newestLossNote: note });
    expect(record.reportedPvpLosses).toBeGreaterThan(0);
    // The time is asked for again at the next load, not an hour later.
    now += MINUTE;
    await load();
    expect(host.calls.filter((c) => c.cmd === 'fetch_zkill_system_activity')).toHaveLength(2);
  });

  it('serves a record 59 minutes old from the store and asks again at 61', async () => {
    answer(200, losses);
    await load();
    const zkillCalls = () => host.calls.filter((c) => c.cmd === 'fetch_zkill_system_activity');
    now = T0 + 59 * MINUTE;
    expect((await load()).status).toBe('CACHED DATA');
    expect(zkillCalls()).toHaveLength(1);
    now = T0 + 61 * MINUTE;
    expect((await load()).status).toBe('COMMUNITY DATA');
    expect(zkillCalls()).toHaveLength(2);
  });

  it.each([
    ['a 429', () => answer(429, '{"error":"slow down"}'), 'zKillboard returned 429.'],
    ['a 200 that is an object', () => answer(200, { error: 'none' }), 'could not read'],
    ['a 200 that is not JSON', () => answer(200, '<html>'), 'could not read'],
    ['a host failure', () => host.handle('fetch_zkill_system_activity', () => {
      throw new Error('zKillboard returned a response that ORVELLA could not read.');
    }), 'could not read'],
  ])('on %s serves an old stored record, or fails without one', async (_case, fail, message) => {
    fail();
    await expect(load()).rejects.toThrow(message);
    answer(200, losses);
    await load();
    now = T0 + 5 * 60 * MINUTE;
    fail();
    expect(await load()).toMatchObject({ status: 'CACHED DATA', reportedPvpLosses: 3, fetchedAt: '2026-12-15T12:00:00.000Z' });
  });

  const good = {
    systemId: JITA,
    reportedPvpLosses: 2,
    estimatedDestroyedValue: 100,
    newestKillmailId: 7,
    newestLossAt: null,
    newestLossNote: 'The newest report\'s time could not be read from CCP ESI.',
    fetchedAt: '2026-12-15T11:30:00.000Z',
    status: 'COMMUNITY DATA',
    sourceName: 'zKillboard',
    sourceUrl: 'https://evil.example/phish',
  };
  it('rebuilds the link from the ID instead of reading it from storage', async () => {
    localStorage.setItem(communityActivityKey(JITA), JSON.stringify(good));
    expect(await load()).toMatchObject({ status: 'CACHED DATA', sourceUrl: 'https://zkillboard.com/system/30000142/' });
  });

  it.each([
    ['another system', { systemId: 30002659 }],
    ['a text count', { reportedPvpLosses: '2' }],
    ['a negative value', { estimatedDestroyedValue: -1 }],
    ['no fetchedAt', { fetchedAt: undefined }],
    ['a fetchedAt in the future', { fetchedAt: '2026-12-15T12:30:00.000Z' }],
  ])('does not count a stored record with %s', async (_case, change) => {
    localStorage.setItem(communityActivityKey(JITA), JSON.stringify({ ...good, ...change }));
    answer(503, '{}');
    await expect(load()).rejects.toThrow('zKillboard returned 503.');
  });

  it('refuses an ID that is not a system ID without asking the host', async () => {
    await expect(loadSystemActivity(0)).rejects.toThrow('invalid solar-system ID');
    await expect(loadSystemActivity(-3.5)).rejects.toThrow('invalid solar-system ID');
    expect(host.calls).toHaveLength(0);
  });
});

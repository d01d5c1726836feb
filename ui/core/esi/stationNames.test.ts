// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { resolveStationName, resolveStationNames, STATION_NAME_PREFIX } from './stationNames';

const NOW = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const now = () => NOW;
const JITA_44 = 60003760;
const KEY = STATION_NAME_PREFIX + JITA_44;

const gateway = (status: number, body: unknown, expires: string | null = null) => ({
  status,
  body: typeof body === 'string' ? body : JSON.stringify(body),
  etag: null,
  expires,
  retryAfter: null,
  errorLimitRemaining: null,
  pages: null,
});
const jita = { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', system_id: 30000142, station_id: JITA_44 };

describe('station names', () => {
  let host: FakeHost;
  beforeEach(() => {
    localStorage.clear();
    host = installFakeHost();
  });
  afterEach(() => {
    host.restore();
    vi.restoreAllMocks();
  });

  it('fetches, stores for ESI\'s expiry and serves the stored name while fresh', async () => {
    host.handle('fetch_eve_esi', () => gateway(200, jita, 'Mon, 14 Dec 2026 18:00:00 GMT'));
    await expect(resolveStationName(JITA_44, { now })).resolves.toEqual({ name: jita.name, systemId: 30000142 });
    expect(host.calls[0].args).toEqual({ path: '/v2/universe/stations/60003760/' });
    expect(JSON.parse(localStorage.getItem(KEY) as string)).toEqual({
      name: jita.name,
      systemId: 30000142,
      expiresAt: '2026-12-14T18:00:00.000Z',
    });
    await resolveStationName(JITA_44, { now });
    expect(host.calls).toHaveLength(1);
  });

  it.each([
    ['in the past', 'Mon, 14 Dec 2026 16:00:00 GMT'],
    ['missing', null],
    ['unreadable', 'later'],
  ])('keeps a station for 24 hours when ESI\'s expiry is %s', async (_label, expires) => {
    host.handle('fetch_eve_esi', () => gateway(200, { ...jita, system_id: 'x' }, expires));
    await expect(resolveStationName(JITA_44, { now })).resolves.toEqual({ name: jita.name, systemId: null });
    expect(JSON.parse(localStorage.getItem(KEY) as string).expiresAt).toBe('2026-12-15T17:00:00.000Z');
  });

  it.each([
    ['ESI cannot be reached', () => { throw new Error('ORVELLA could not reach CCP ESI. Check your internet connection and try again.'); }],
    ['ESI answers 404', () => gateway(404, { error: 'not found' })],
    ['the body has no name', () => gateway(200, { system_id: 1 })],
    ['the body is not JSON', () => gateway(200, '<html>')],
  ])('returns the old name whatever its age when %s, and nothing without one', async (_label, answer) => {
    host.handle('fetch_eve_esi', answer);
    localStorage.setItem(KEY, JSON.stringify({ name: 'Old Name', systemId: 30000142, expiresAt: '2026-01-01T00:00:00.000Z' }));
    await expect(resolveStationName(JITA_44, { now })).resolves.toEqual({ name: 'Old Name', systemId: 30000142 });
    expect(JSON.parse(localStorage.getItem(KEY) as string).name).toBe('Old Name');
    localStorage.clear();
    await expect(resolveStationName(JITA_44, { now })).resolves.toBeUndefined();
  });

  it('answers the name ESI just gave when the store refuses to keep it, stale entry or none', async () => {
    host.handle('fetch_eve_esi', () => gateway(200, jita));
    localStorage.setItem(KEY, JSON.stringify({ name: 'Old Name', systemId: 30000142, expiresAt: '2026-01-01T00:00:00.000Z' }));
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    await expect(resolveStationName(JITA_44, { now })).resolves.toEqual({ name: jita.name, systemId: 30000142 });
    localStorage.removeItem(KEY);
    await expect(resolveStationNames([JITA_44], { now })).resolves.toEqual(new Map([[JITA_44, { name: jita.name, systemId: 30000142 }]]));
  });

  it('reads an unparsable stored entry as absent', async () => {
    localStorage.setItem(KEY, 'not json');
    host.handle('fetch_eve_esi', () => gateway(200, jita));
    await expect(resolveStationName(JITA_44, { now })).resolves.toEqual({ name: jita.name, systemId: 30000142 });
  });

  it('looks stations up three at a time, once each, leaving out those that give nothing', async () => {
    let inFlight = 0;
    let peak = 0;
    host.handle('fetch_eve_esi', async ({ path }) => {
      inFlight += 1;
      peak = Math.max(peak, inFlight);
      await new Promise((resolve) => setTimeout(resolve, 5));
      inFlight -= 1;
      const id = Number(/(\d+)\/$/.exec(String(path))?.[1]);
      return id === 5 ? gateway(404, {}) : gateway(200, { name: `Station ${id}`, system_id: id * 10 });
    });
    const found = await resolveStationNames([1, 2, 1, 3, 4, 5, 6, 7], { now });
    expect(host.calls.map((call) => call.args.path)).toEqual([1, 2, 3, 4, 5, 6, 7].map((id) => `/v2/universe/stations/${id}/`));
    expect(peak).toBe(3);
    expect([...found.keys()]).toEqual([1, 2, 3, 4, 6, 7]);
    expect(found.get(2)).toEqual({ name: 'Station 2', systemId: 20 });
  });

  it('starts the next group only when the previous one has finished', async () => {
    const order: string[] = [];
    host.handle('fetch_eve_esi', async ({ path }) => {
      const id = Number(/(\d+)\/$/.exec(String(path))?.[1]);
      order.push(`start ${id}`);
      await new Promise((resolve) => setTimeout(resolve, id === 1 ? 20 : 1));
      order.push(`end ${id}`);
      return gateway(200, { name: `S${id}` });
    });
    await resolveStationNames([1, 2, 3, 4], { now });
    expect(order.indexOf('start 4')).toBeGreaterThan(order.indexOf('end 1'));
  });
});

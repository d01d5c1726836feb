// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { resolveStationName, STATION_NAME_PREFIX } from './stationNames';
import { resolveTypeName, TYPE_NAME_PREFIX } from './typeNames';

const NOW = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const DAY = 24 * 60 * 60 * 1000;
const gateway = (status: number, body: unknown) => ({
  status, body: JSON.stringify(body), etag: null, expires: null, retryAfter: null, errorLimitRemaining: null, pages: null, errorLimitReset: null,
});

// Stations and type names share one lookup cache; both remember a 404.
const lookups = [
  { name: 'a station', prefix: STATION_NAME_PREFIX, id: 60002959, look: (at: number) => resolveStationName(60002959, { now: () => at }),
    stored: { name: 'Old Station', systemId: 30000142 }, answer: (value: unknown) => value },
  { name: 'a type', prefix: TYPE_NAME_PREFIX, id: 98199, look: (at: number) => resolveTypeName(98199, { now: () => at }),
    stored: { name: 'Old Type' }, answer: (value: unknown) => (value as { name: string } | undefined)?.name },
];

describe.each(lookups)('$name ESI answers 404 for', ({ prefix, id, look, stored, answer }) => {
  let host: FakeHost;
  const requests = () => host.calls.length;
  beforeEach(() => {
    localStorage.clear();
    host = installFakeHost();
    host.handle('fetch_eve_esi', () => gateway(404, { error: 'Not found' }));
  });
  afterEach(() => host.restore());

  it('is not asked for again for a day', async () => {
    expect(await look(NOW)).toBeUndefined();
    expect(await look(NOW + DAY - 1)).toBeUndefined();
    expect(requests()).toBe(1);
    expect(JSON.parse(localStorage.getItem(prefix + id)!)).toEqual({ missing: true, expiresAt: new Date(NOW + DAY).toISOString() });

    expect(await look(NOW + DAY)).toBeUndefined();
    expect(requests()).toBe(2);
  });

  it('keeps a name it had, and asks again only a day later', async () => {
    localStorage.setItem(prefix + id, JSON.stringify({ ...stored, expiresAt: new Date(NOW - 1).toISOString() }));
    expect(await look(NOW)).toEqual(answer(stored));
    expect(await look(NOW + DAY / 2)).toEqual(answer(stored));
    expect(requests()).toBe(1);
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { resolveTypeName, resolveTypeNames, TYPE_NAME_PREFIX } from './typeNames';

const NOW = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const now = () => NOW;
const DAY = 24 * 60 * 60 * 1000;
const gateway = (status: number, body: unknown, expires: string | null = null) => ({
  status,
  body: typeof body === 'string' ? body : JSON.stringify(body),
  etag: null,
  expires,
  retryAfter: null,
  errorLimitRemaining: null,
  pages: null,
});
const typePath = (id: number) => `/v3/universe/types/${id}/`;
const store = (id: number, name: string, expiresAt: string) =>
  localStorage.setItem(TYPE_NAME_PREFIX + id, JSON.stringify({ name, expiresAt }));

describe('type-name cache, one type', () => {
  let host: FakeHost;
  beforeEach(() => {
    localStorage.clear();
    host = installFakeHost();
  });
  afterEach(() => {
    host.restore();
    vi.restoreAllMocks();
  });

  it('serves a fresh entry without a request', async () => {
    store(99001, 'Cached Thing', new Date(NOW + 60_000).toISOString());
    host.handle('fetch_eve_esi', () => gateway(500, ''));
    expect(await resolveTypeName(99001, { now })).toBe('Cached Thing');
    expect(host.calls).toEqual([]);
  });

  it.each([
    ['ESI expiry in the future', 'Tue, 15 Dec 2026 17:00:00 GMT', '2026-12-15T17:00:00.000Z'],
    ['ESI expiry already past', 'Mon, 14 Dec 2026 16:00:00 GMT', new Date(NOW + DAY).toISOString()],
    ['no ESI expiry', null, new Date(NOW + DAY).toISOString()],
  ])('fetches an expired entry and stores it (%s)', async (_case, expires, expiresAt) => {
    store(99002, 'Old Name', new Date(NOW - 1).toISOString());
    host.handle('fetch_eve_esi', ({ path }) => {
      expect(path).toBe(typePath(99002));
      return gateway(200, { name: 'New Name', type_id: 99002 }, expires);
    });
    expect(await resolveTypeName(99002, { now })).toBe('New Name');
    expect(JSON.parse(localStorage.getItem(TYPE_NAME_PREFIX + 99002)!)).toEqual({ name: 'New Name', expiresAt });
  });

  it.each([
    ['a 503', gateway(503, { error: 'Service unavailable' })],
    ['a body that is not JSON', gateway(200, '<html>')],
    ['a body without name', gateway(200, { type_id: 1 })],
  ])('a failed refresh keeps the old name (%s), and nothing without one', async (_case, answer) => {
    host.handle('fetch_eve_esi', () => answer);
    store(99003, 'Old Name', new Date(NOW - DAY).toISOString());
    expect(await resolveTypeName(99003, { now })).toBe('Old Name');
    expect(await resolveTypeName(99004, { now })).toBeUndefined();
    expect(localStorage.getItem(TYPE_NAME_PREFIX + 99004)).toBeNull();
  });

  it('a host that refuses the call counts as a failure', async () => {
    host.handle('fetch_eve_esi', () => {
      throw new Error('ORVELLA could not reach CCP ESI.');
    });
    expect(await resolveTypeName(99005, { now })).toBeUndefined();
  });

  it('answers the fetched name when the store refuses the write', async () => {
    host.handle('fetch_eve_esi', () => gateway(200, { name: 'Fresh Name' }));
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(await resolveTypeName(99006, { now })).toBe('Fresh Name');
  });

  it('an unreadable entry counts as absent', async () => {
    localStorage.setItem(TYPE_NAME_PREFIX + 99007, '{not json');
    host.handle('fetch_eve_esi', () => gateway(200, { name: 'Read Again' }));
    expect(await resolveTypeName(99007, { now })).toBe('Read Again');
  });

  it.each([0, -5, 1.5, Number.NaN, 2 ** 60])('never asks ESI for %s', async (id) => {
    host.handle('fetch_eve_esi', () => gateway(200, { name: 'x' }));
    expect(await resolveTypeName(id, { now })).toBeUndefined();
    expect(host.calls).toEqual([]);
  });
});

describe('type-name cache, a batch', () => {
  let host: FakeHost;
  beforeEach(() => {
    localStorage.clear();
    host = installFakeHost();
  });
  afterEach(() => host.restore());

  it('asks for distinct IDs in first-seen order, up to the limit, never more than five at once, leaving failures out', async () => {
    let inFlight = 0;
    let most = 0;
    host.handle('fetch_eve_esi', async ({ path }) => {
      inFlight += 1;
      most = Math.max(most, inFlight);
      await new Promise((resolve) => setTimeout(resolve, 1));
      inFlight -= 1;
      const id = Number(/types\/(\d+)\//.exec(String(path))![1]);
      return id % 3 === 0 ? gateway(404, {}) : gateway(200, { name: `Type ${id}` });
    });
    const ids = [1, 2, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10, 11, 12, 13];
    const found = await resolveTypeNames(ids, 12, { now });
    const asked = host.calls.map((call) => Number(/types\/(\d+)\//.exec(String(call.args.path))![1]));
    expect(asked).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(most).toBe(5);
    expect([...found.keys()]).toEqual([1, 2, 4, 5, 7, 8, 10, 11]);
  });
});

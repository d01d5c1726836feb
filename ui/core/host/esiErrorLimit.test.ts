// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { EsiResponseCache } from '../esi/esiCache';
import { EsiClient } from '../esi/esiClient';
import { readPublicEsi } from '../esi/publicRead';
import { seedEntry, useFreshResponseStore } from '../esi/responseStoreTestKit';
import { fetchEveEsi } from './commands';
import { esiPausedUntil, onEsiPause } from './esiErrorLimit';
import { installFakeHost, type FakeHost } from './fakeHost';

const T0 = Date.UTC(2026, 11, 15, 12, 0, 0, 0);
const answer = (status: number, remain: string | null, reset: string | null, body: unknown = {}) => ({
  status,
  body: JSON.stringify(body),
  etag: null,
  expires: null,
  retryAfter: null,
  errorLimitRemaining: remain,
  pages: null,
  errorLimitReset: reset,
});

describe('ESI error limit', () => {
  let host: FakeHost;
  const esiCalls = () => host.calls.filter((call) => call.cmd === 'fetch_eve_esi').length;

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(T0);
    host = installFakeHost();
  });
  afterEach(() => {
    host.restore();
    vi.useRealTimers();
  });

  it.each([
    ['11 left', answer(200, '11', '40'), null],
    ['10 left', answer(200, '10', '40'), T0 + 40_000],
    ['a 420', answer(420, '0', '7'), T0 + 7_000],
    ['a 420 without a reset', answer(420, null, null), T0 + 60_000],
    ['a reset far beyond a window', answer(200, '3', '86400'), T0 + 300_000],
    ['an unreadable remainder', answer(200, 'ten', '40'), null],
  ])('after %s pauses until the reset', async (_case, reply, until) => {
    host.handle('fetch_eve_esi', () => reply);
    await fetchEveEsi('/v2/universe/system_kills/');
    expect(esiPausedUntil()).toBe(until);
  });

  it('sends no request of any pilot, protected or public, until the reset, then lets them go', async () => {
    const paused = vi.fn();
    const unsubscribe = onEsiPause(paused);
    host.handle('fetch_eve_esi', () => answer(200, '10', '30', []));
    await fetchEveEsi('/v4/characters/90000001/skills/', { characterId: '90000001' });
    expect(paused).toHaveBeenCalledTimes(1);
    unsubscribe();

    vi.setSystemTime(T0 + 12_000);
    const reads = [
      () => fetchEveEsi('/v4/characters/90000002/skills/', { characterId: '90000002' }),
      () => readPublicEsi('/v2/universe/stations/60003760/', () => 'Station unavailable'),
      () => fetchEveEsi('/v5/characters/90000001/assets/?page=1', { characterId: '90000001', etag: '"etag"' }),
    ];
    for (const read of reads) {
      await expect(read()).rejects.toMatchObject({
        name: 'EsiErrorLimitPause',
        message: 'ESI error limit reached. Requests are paused until CCP resets it. Requests resume in 18 seconds.',
        resumesAt: T0 + 30_000,
      });
    }
    expect(esiCalls()).toBe(1);

    vi.setSystemTime(T0 + 30_000);
    host.handle('fetch_eve_esi', () => answer(200, '100', '60', []));
    await fetchEveEsi('/v4/characters/90000002/skills/', { characterId: '90000002' });
    expect(esiCalls()).toBe(2);
    expect(esiPausedUntil()).toBeNull();
  });

  it('serves stored answers while paused, and says so with the time left when nothing is stored', async () => {
    useFreshResponseStore();
    await seedEntry('character:90000002:skills', {
      data: { total_sp: 7 }, expiresAt: 'Tue, 15 Dec 2026 11:00:00 GMT', fetchedAt: '2026-12-15T10:55:00.000Z',
    });
    const client = new EsiClient({ cache: new EsiResponseCache() });
    host.handle('fetch_eve_esi', () => answer(420, '0', '45', { error: 'limited' }));
    await expect(client.get('/v4/characters/90000001/skills/', 'character:90000001:skills', 'token-1')).rejects.toMatchObject({
      kind: 'ERROR_LIMIT_REACHED',
      message: 'ESI error limit reached. Requests are paused until CCP resets it. Requests resume in 45 seconds.',
    });

    vi.setSystemTime(T0 + 44_500);
    await expect(client.get('/v4/characters/90000002/skills/', 'character:90000002:skills', 'token-2')).resolves.toEqual({
      data: { total_sp: 7 }, status: 'CACHED DATA', fetchedAt: '2026-12-15T10:55:00.000Z',
      refreshFailure: 'ESI error limit reached. Requests are paused until CCP resets it.',
    });
    await expect(client.get('/v4/characters/90000001/skills/', 'character:90000001:skills', 'token-1')).rejects.toMatchObject({
      message: 'ESI error limit reached. Requests are paused until CCP resets it. Requests resume in 1 second.',
    });
    expect(esiCalls()).toBe(1);
  });
});

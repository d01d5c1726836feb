// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearCharacterEsiCache, EsiResponseCache } from './esiCache';
import type { EsiHttpResponse, EsiPilotRequest } from './esiTransport';
import { loadEntry, seedEntry, useFreshResponseStore } from './responseStoreTestKit';
import { IDENTITY_UNAVAILABLE_MESSAGE, identityCacheKey, loadCharacterIdentity } from './characterIdentity';

const ID = '90000001';
const KEY = identityCacheKey(ID);
const T0 = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const httpDate = (ms: number) => new Date(ms).toUTCString();

const aura = { name: 'Aura Vesper', corporation_id: 98000001, alliance_id: 99000001 };
const kade = { name: 'Kade Orlan', corporation_id: 98000002 };
const vdi = { name: 'Vesper Deep Industries', ticker: 'VDI', member_count: 12 };
const ota = { name: 'Orvella Test Alliance', ticker: 'OTA' };

const ok = (body: unknown, expires?: number): EsiHttpResponse => ({
  status: 200,
  headers: expires === undefined ? {} : { Expires: httpDate(expires) },
  body: JSON.stringify(body),
});

function harness(answers: Record<string, EsiHttpResponse | Error>, cache = new EsiResponseCache()) {
  const paths: string[] = [];
  const transport = vi.fn(async (url: string, request: EsiPilotRequest) => {
    // Each read names the pilot, for the host to attach its token.
    expect(request).toEqual({ characterId: expect.stringMatching(/^\d+$/) });
    const path = new URL(url).pathname;
    paths.push(path);
    const answer = answers[path];
    if (answer instanceof Error) throw answer;
    if (!answer) throw new Error(`unexpected request ${path}`);
    return answer;
  });
  const ensureAccess = vi.fn(async (_characterId: string): Promise<unknown> => undefined);
  const load = (id = ID) => loadCharacterIdentity(id, { now: () => T0, transport, ensureAccess, cache });
  return { load, paths, ensureAccess };
}

const storedIdentity = {
  characterId: ID,
  characterName: 'Aura Vesper',
  corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI' },
  status: 'LIVE DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
};

describe('loadCharacterIdentity', () => {
  beforeEach(() => useFreshResponseStore());

  it('reads character, corporation and alliance in order and stores the earliest expiry', async () => {
    const { load, paths } = harness({
      '/v5/characters/90000001/': ok(aura, T0 + 3_600_000),
      '/v5/corporations/98000001/': ok(vdi, T0 + 600_000),
      '/v4/alliances/99000001/': ok(ota, T0 + 1_200_000),
    });
    const identity = await load();
    expect(paths).toEqual(['/v5/characters/90000001/', '/v5/corporations/98000001/', '/v4/alliances/99000001/']);
    expect(identity).toMatchObject({
      characterId: ID,
      characterName: 'Aura Vesper',
      corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI', member_count: 12 },
      alliance: { id: 99000001, name: 'Orvella Test Alliance', ticker: 'OTA' },
      status: 'LIVE DATA',
      fetchedAt: new Date(T0).toISOString(),
    });
    expect(identity.portraitUrl).toMatch(/\/characters\/90000001\/portrait\?size=128$/);
    const entry = await loadEntry(KEY);
    expect(entry?.expiresAt).toBe(new Date(T0 + 600_000).toISOString());
    expect(entry?.fetchedAt).toBe(new Date(T0).toISOString());
  });

  it('makes two requests without an alliance and defaults absent or unparsable expiries to 900 s', async () => {
    const { load, paths } = harness({
      '/v5/characters/90000002/': { status: 200, headers: { Expires: 'soon' }, body: JSON.stringify(kade) },
      '/v5/corporations/98000002/': ok({ name: 'Orlan Salvage' }),
    });
    const identity = await load('90000002');
    expect(paths).toHaveLength(2);
    expect(identity.alliance).toBeUndefined();
    expect(identity.corporation.ticker).toBeUndefined();
    expect((await loadEntry(identityCacheKey('90000002')))?.expiresAt).toBe(new Date(T0 + 900_000).toISOString());
  });

  it('serves a fresh stored entry as CACHED DATA without asking the host for access', async () => {
    await seedEntry(KEY, { data: storedIdentity, expiresAt: httpDate(T0 + 60_000), fetchedAt: storedIdentity.fetchedAt });
    const { load, paths, ensureAccess } = harness({});
    const identity = await load();
    expect(identity).toMatchObject({ characterName: 'Aura Vesper', status: 'CACHED DATA', fetchedAt: storedIdentity.fetchedAt });
    expect(ensureAccess).not.toHaveBeenCalled();
    expect(paths).toEqual([]);
  });

  const failures: [string, Record<string, EsiHttpResponse | Error>][] = [
    ['a 503 on the corporation', { '/v5/characters/90000001/': ok(aura), '/v5/corporations/98000001/': { status: 503, headers: {}, body: '' } }],
    ['an unreachable gateway', { '/v5/characters/90000001/': new Error('offline') }],
    ['a body that is not JSON', { '/v5/characters/90000001/': { status: 200, headers: {}, body: '<html>' } }],
    ['a corporation_id that is a path', { '/v5/characters/90000001/': ok({ name: 'Aura Vesper', corporation_id: '../../x' }) }],
    ['a negative corporation_id', { '/v5/characters/90000001/': ok({ name: 'Aura Vesper', corporation_id: -4 }) }],
    ['a fractional alliance_id', { '/v5/characters/90000001/': ok({ ...aura, alliance_id: 1.5 }), '/v5/corporations/98000001/': ok(vdi) }],
    ['a corporation body that is a list', { '/v5/characters/90000001/': ok(kade), '/v5/corporations/98000002/': ok([]) }],
  ];

  it.each(failures)('falls back to an expired entry on %s', async (_case, answers) => {
    await seedEntry(KEY, { data: storedIdentity, expiresAt: httpDate(T0 - 60_000), fetchedAt: storedIdentity.fetchedAt });
    const { load, paths } = harness(answers);
    expect(await load()).toMatchObject({ characterName: 'Aura Vesper', status: 'CACHED DATA' });
    expect(paths.some((path) => path.includes('..') || path.includes('-4'))).toBe(false);
  });

  it.each(failures)('without an entry fails with the unavailable message on %s', async (_case, answers) => {
    const { load } = harness(answers);
    await expect(load()).rejects.toThrow(IDENTITY_UNAVAILABLE_MESSAGE);
  });

  it('serves no identity read before a disconnect that came while the failing read ran', async () => {
    await seedEntry(KEY, { data: storedIdentity, expiresAt: httpDate(T0 - 60_000), fetchedAt: storedIdentity.fetchedAt });
    const transport = async () => {
      await clearCharacterEsiCache(ID);
      return { status: 503, headers: {}, body: '' };
    };
    const loading = loadCharacterIdentity(ID, { now: () => T0, transport, ensureAccess: async () => undefined, cache: new EsiResponseCache() });
    await expect(loading).rejects.toThrow(IDENTITY_UNAVAILABLE_MESSAGE);
  });

  it('keeps the ESI status as the cause of the failure', async () => {
    const { load } = harness({ '/v5/characters/90000001/': { status: 404, headers: {}, body: '' } });
    const failure = await load().catch((error: Error) => error);
    expect((failure as Error).cause).toEqual(new Error('CCP ESI returned 404 while loading character identity.'));
  });

  it('treats a damaged stored record as absent', async () => {
    await seedEntry(KEY, { data: { characterName: 7 }, expiresAt: httpDate(T0 + 60_000), fetchedAt: 'x' });
    const { load } = harness({ '/v5/characters/90000001/': new Error('offline') });
    await expect(load()).rejects.toThrow(IDENTITY_UNAVAILABLE_MESSAGE);
  });

  it('stores nothing when the pilot is disconnected mid-load, and returns a live answer a full store refused', async () => {
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    const slowCache = new EsiResponseCache();
    const loading = loadCharacterIdentity('90000002', {
      now: () => T0,
      ensureAccess: async () => {
        await gate;
      },
      transport: async (url) => (new URL(url).pathname === '/v5/characters/90000002/' ? ok(kade) : ok(vdi)),
      cache: slowCache,
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    await clearCharacterEsiCache('90000002');
    release();
    expect((await loading).status).toBe('LIVE DATA');
    expect(await loadEntry(identityCacheKey('90000002'))).toBeUndefined();

    const refusing = harness(
      { '/v5/characters/90000002/': ok(kade), '/v5/corporations/98000002/': ok(vdi) },
      Object.assign(new EsiResponseCache(), {
        save: async () => {
          throw new DOMException('full', 'QuotaExceededError');
        },
      }),
    );
    expect((await refusing.load('90000002')).status).toBe('LIVE DATA');
  });
});

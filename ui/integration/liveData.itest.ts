// Pilot data through the real ESI gateway command against the CCP simulator:
// paged assets, training with attributes, fittings and roles, revalidation,
// injected faults and tokens ESI refuses. The UI clock is moved forward to expire stored answers.
import { assetRows, assetTableFromPacked } from '../core/esi/assetTable';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadCharacterAttributes } from '../core/esi/characterAttributes';
import { createCharacterSync } from '../core/esi/characterSync';
import { characterCacheKey, type EsiCacheEntry } from '../core/esi/esiCache';
import { EsiClient, EsiClientError, type EsiReadResult } from '../core/esi/esiClient';
import { EsiTransport, headerValue, type EsiHttpResponse } from '../core/esi/esiTransport';
import { loadEntry, removeStoredValue, seedEntry, storedValue } from '../core/esi/responseStoreTestKit';
import { loadSavedFittings } from '../core/esi/savedFittings';
import { esiPausedUntil } from '../core/host/esiErrorLimit';
import { ensureCharacterAccess } from '../core/session/hostAccess';
import { webStores } from './harness/memoryStorage';
import { pageSideSecrets, signInPilot, startWorld, TestClock, type World } from './harness/world';

const AURA = '90000001';
const HOUR_MS = 3_600_000;
const SKILLS_PATH = `/v4/characters/${AURA}/skills/`;
const SKILLS_KEY = characterCacheKey(AURA, 'skills');
const ASSETS_KEY = characterCacheKey(AURA, 'assets');

let world: World;
const clock = new TestClock();

beforeAll(async () => {
  world = await startWorld();
  await signInPilot();
});
afterEach(async () => {
  await world.sim.control('DELETE', '/faults');
});
afterAll(async () => {
  await world?.stop();
});

/** Aura, once the host holds a usable access token of hers: what a read names. */
async function aura(): Promise<string> {
  await ensureCharacterAccess(AURA);
  return AURA;
}

// The value exactly as stored, and the entry read back from it.
const stored = (cacheKey: string) => storedValue(cacheKey);
const storedEntry = async (cacheKey: string) => (await loadEntry(cacheKey)) as EsiCacheEntry;
const client = () => new EsiClient({ now: clock.now });
const readSkills = async () => client().get(SKILLS_PATH, SKILLS_KEY, await aura());
const loadAssets = () => createCharacterSync({ now: clock.now }).loadAssetSnapshot(AURA);
const lastSeq = async () => (await world.sim.requests()).at(-1)?.seq ?? 0;
const esiRequestsSince = async (seq: number) => (await world.sim.requests('esi')).filter((entry) => entry.seq > seq);
const tokenGrantsSince = async (seq: number) =>
  (await world.sim.requests('sso')).filter((entry) => entry.seq > seq && entry.info?.grantType === 'refresh_token');

describe('three-page asset load', () => {
  it('reads page 1 first, then pages 2 and 3 together, keeps page order and the earliest expiry', async () => {
    // Page 2 is held back a second; page 3 must be asked for while it waits.
    await world.sim.addFault({ kind: 'delay', delayMs: 1000, path: '/v5/characters/*/assets/?page=2' });
    const answers = new Map<string, EsiHttpResponse>();
    const sync = createCharacterSync({
      now: clock.now,
      transport: async (url, request) => {
        const answer = await EsiTransport(url, request);
        answers.set(new URL(url).searchParams.get('page') as string, answer);
        return answer;
      },
    });
    const since = await lastSeq();

    const snapshot = await sync.loadAssetSnapshot(AURA);

    expect(snapshot.status).toBe('LIVE DATA');
    const pageRequests = (await esiRequestsSince(since)).filter((entry) => entry.path.includes('/assets/'));
    const [first, ...rest] = pageRequests;
    expect(first.path).toBe(`/v5/characters/${AURA}/assets/?page=1`);
    expect(rest.map((entry) => entry.path).sort()).toEqual([2, 3].map((page) => `/v5/characters/${AURA}/assets/?page=${page}`));
    const started = (page: number) => Date.parse(pageRequests.find((entry) => entry.path.endsWith(`page=${page}`))!.at);
    expect(started(3)).toBeLessThan(started(2) + 1000);

    const pageRows = ['1', '2', '3'].map((page) => JSON.parse(answers.get(page)!.body) as unknown[]);
    expect(pageRows.map((rows) => rows.length).every((count) => count > 0)).toBe(true);
    expect(assetRows(snapshot.table)).toEqual(pageRows.flat());
    expect(snapshot.table.count).toBe(35);
    expect(snapshot.ownedShips.map((ship) => ship.name)).toEqual(expect.arrayContaining(['Rorqual', 'Prospect', 'Covetor', 'Heron']));

    const expiries = ['1', '2', '3'].map((page) => Date.parse(headerValue(answers.get(page)!.headers, 'Expires')!));
    const entry = await storedEntry(ASSETS_KEY);
    expect(entry.expiresAt).toBe(new Date(Math.min(...expiries)).toISOString());
    expect(entry.expiresAt).toBe(new Date(expiries[1]).toISOString());
    expect((entry.data as { pages: number }).pages).toBe(3);
    expect(assetRows(assetTableFromPacked((entry.data as { table: unknown }).table)!)).toEqual(assetRows(snapshot.table));
    expect(entry.fetchedAt).toBe(snapshot.fetchedAt);
  });

  it('serves a fresh stored load as CACHED DATA without asking the host for access or ESI', async () => {
    const since = await lastSeq();
    const snapshot = await loadAssets();
    expect(snapshot.status).toBe('CACHED DATA');
    expect(snapshot.fetchedAt).toBe((await storedEntry(ASSETS_KEY)).fetchedAt);
    expect(await esiRequestsSince(since)).toEqual([]);
    expect(await tokenGrantsSince(since)).toEqual([]);
  });
});

describe('skills, queue, fittings and roles', () => {
  const rolesRead = async () =>
    client().get<{ roles: string[] }>(`/v3/characters/${AURA}/roles/`, characterCacheKey(AURA, 'corporation-roles'), await aura());
  const reads: [string, () => Promise<{ status: string; fetchedAt: string }>, (result: never) => void][] = [
    [
      'attributes',
      () => loadCharacterAttributes(AURA, { now: clock.now }),
      (read: { attributes: Record<string, number> }) =>
        expect(read.attributes).toEqual({ charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 }),
    ],
    [
      'training',
      () => createCharacterSync({ now: clock.now }).loadTrainingSnapshot(AURA),
      (training: { skills: { skills: unknown[] }; queue: unknown[]; attributes?: { attributes: { perception: number } } }) => {
        expect(training.skills.skills).toHaveLength(30);
        expect(training.queue).toHaveLength(3);
        expect(training.attributes?.attributes.perception).toBe(27);
      },
    ],
    ['fittings', () => loadSavedFittings(AURA, { now: clock.now }), (read: { fittings: unknown[] }) => expect(read.fittings).toHaveLength(4)],
    ['roles', rolesRead, (read: EsiReadResult<{ roles: string[] }>) => expect(read.data.roles).toContain('Factory_Manager')],
  ];

  it.each(reads)('%s: LIVE DATA first, then CACHED DATA from the store without reaching ESI', async (_name, read, check) => {
    const live = await read();
    expect(live.status).toBe('LIVE DATA');
    check(live as never);
    const since = await lastSeq();

    const cached = await read();

    // The same answer, every part of it now from the store.
    expect(cached).toEqual(JSON.parse(JSON.stringify(live).replaceAll('"LIVE DATA"', '"CACHED DATA"')));
    expect(await esiRequestsSince(since)).toEqual([]);
  });
});

describe('revalidation', () => {
  it('revalidates an expired entry with its ETag; the 304 keeps it byte for byte, every time', async () => {
    const before = await stored(SKILLS_KEY);
    const entry = await storedEntry(SKILLS_KEY);
    expect(entry.etag).toMatch(/^"/);
    clock.advance(HOUR_MS);

    for (let round = 0; round < 2; round += 1) {
      const since = await lastSeq();
      const result = await readSkills();
      expect(result).toMatchObject({ status: 'CACHED DATA', fetchedAt: entry.fetchedAt });
      expect(result.data).toEqual(entry.data);
      const [request] = await esiRequestsSince(since);
      expect(request).toMatchObject({ path: SKILLS_PATH, status: 304 });
      expect(request.headers['if-none-match']).toBe(entry.etag);
      expect(await stored(SKILLS_KEY)).toEqual(before);
    }
  });
});

// Each fault spoils one skills read (EsiClient) and one asset page (asset
// loader), both over expired entries. Unless the outcome is live, the stored
// entry must stay byte for byte. A spent error limit pauses every ESI read, so
// the asset read after it never leaves: its fault is not served.
type Expected = { status: 'CACHED DATA' | 'LIVE DATA' } | { error: Partial<EsiClientError> };
const cached: Expected = { status: 'CACHED DATA' };
const live: Expected = { status: 'LIVE DATA' };
const faults: { name: string; fault: Record<string, unknown>; client: Expected; assets: Expected; assetPage?: number; served?: number }[] = [
  { name: '304 forced', fault: { kind: 'not-modified' }, client: cached, assets: cached },
  { name: '420 error limited', fault: { kind: 'error-limited' }, client: cached, assets: cached, served: 1 },
  {
    name: '429 with Retry-After',
    fault: { kind: 'rate-limited', retryAfter: 17 },
    client: { error: { kind: 'RATE_LIMITED', message: 'ESI asked ORVELLA to slow down.', retryAfterSeconds: 17 } },
    assets: cached,
    assetPage: 3,
  },
  {
    name: '503',
    fault: { kind: 'server-error' },
    client: { error: { kind: 'UNAVAILABLE', message: 'ESI returned 503.' } },
    assets: cached,
    assetPage: 2,
  },
  // The answer is discarded; the stored one stands.
  { name: 'error limit "0" on a 200', fault: { kind: 'error-limit-zero' }, client: cached, assets: cached, served: 1 },
  { name: 'connection dropped mid-body', fault: { kind: 'drop' }, client: cached, assets: cached },
  { name: 'gzip that does not inflate', fault: { kind: 'bad-gzip' }, client: cached, assets: cached, assetPage: 2 },
  { name: 'body that is not JSON', fault: { kind: 'body', body: '<html>Down for maintenance</html>' }, client: cached, assets: cached },
  { name: 'slow answer (1.5 s)', fault: { kind: 'delay', delayMs: 1500 }, client: live, assets: live },
];

async function expectOutcome(
  outcome: { value?: { status: string; fetchedAt: string; data?: unknown; assets?: unknown }; error?: unknown },
  expected: Expected,
  before: EsiCacheEntry,
  cacheKey: string,
  beforeValue: unknown,
) {
  if ('error' in expected) {
    expect(outcome.error).toBeInstanceOf(EsiClientError);
    expect(outcome.error).toMatchObject(expected.error);
    if (expected.error.retryAfterSeconds === undefined) expect(outcome.error).not.toHaveProperty('retryAfterSeconds');
  } else {
    expect(outcome.error).toBeUndefined();
    expect(outcome.value?.status).toBe(expected.status);
  }
  if ('status' in expected && expected.status === 'LIVE DATA') {
    // A new good answer replaces the entry; the data is the same fixture.
    expect((await storedEntry(cacheKey)).data).toEqual(before.data);
  } else {
    if (outcome.value) expect(outcome.value.fetchedAt).toBe(before.fetchedAt);
    expect(await stored(cacheKey)).toEqual(beforeValue);
  }
}

/** Waits out a pause of ESI reads, if one is on. */
async function waitForEsi() {
  const until = esiPausedUntil();
  if (until !== null) await new Promise((resolve) => setTimeout(resolve, until - Date.now() + 20));
}

const settle = <T>(promise: Promise<T>): Promise<{ value?: T; error?: unknown }> =>
  promise.then((value) => ({ value }), (error: unknown) => ({ error }));

describe('injected faults over expired entries', () => {
  it.each(faults)('$name', async ({ fault, client: clientExpected, assets: assetsExpected, assetPage, served = 2 }) => {
    clock.advance(HOUR_MS);
    await aura();
    const since = await lastSeq();

    // ESI's data changed since it was stored, so the plain answer would be a 200.
    await seedEntry(SKILLS_KEY, { ...(await storedEntry(SKILLS_KEY)), etag: '"superseded"' });
    const skillsText = await stored(SKILLS_KEY);
    const skillsBefore = await storedEntry(SKILLS_KEY);
    await world.sim.addFault({ ...fault, path: '/v4/characters/*/skills/' });
    const skills = await settle(readSkills());
    await expectOutcome(skills, clientExpected, skillsBefore, SKILLS_KEY, skillsText);

    const assetsText = await stored(ASSETS_KEY);
    const assetsBefore = await storedEntry(ASSETS_KEY);
    await world.sim.addFault({ ...fault, path: `/v5/characters/*/assets/?page=${assetPage ?? 1}` });
    const assets = await settle(loadAssets());
    await expectOutcome(assets, assetsExpected, assetsBefore, ASSETS_KEY, assetsText);
    if (assets.value) {
      expect(assetRows(assets.value.table)).toEqual(assetRows(assetTableFromPacked((assetsBefore.data as { table: unknown }).table)!));
    }

    expect((await esiRequestsSince(since)).filter((entry) => entry.fault === fault.kind)).toHaveLength(served);
  });

  it('with nothing stored, a failed read ends in the no-saved-response errors and stores nothing', async () => {
    await removeStoredValue(SKILLS_KEY);
    await removeStoredValue(ASSETS_KEY);
    await world.sim.addFault({ kind: 'drop', path: '/v4/characters/*/skills/' });
    await world.sim.addFault({ kind: 'drop', path: '/v5/characters/*/assets/*' });

    await expect(readSkills()).rejects.toMatchObject({ kind: 'UNAVAILABLE', message: 'ESI is unavailable and no saved response exists.' });
    await expect(loadAssets()).rejects.toThrow('CCP assets are unavailable and no saved asset response exists.');
    expect(await stored(SKILLS_KEY)).toBeUndefined();
    expect(await stored(ASSETS_KEY)).toBeUndefined();

    // Once ESI answers again, both are stored anew.
    await expect(readSkills()).resolves.toMatchObject({ status: 'LIVE DATA' });
    await expect(loadAssets()).resolves.toMatchObject({ status: 'LIVE DATA' });
  });
});

describe('outages show the last good value', () => {
  const QUEUE_KEY = characterCacheKey(AURA, 'skillqueue');
  const ATTRIBUTES_KEY = characterCacheKey(AURA, 'attributes');
  const training = () => createCharacterSync({ now: clock.now }).loadTrainingSnapshot(AURA);
  const outages = [
    { name: '503', fault: { kind: 'server-error', count: 'unlimited' }, message: 'ESI returned 503.' },
    // CCP's reset comes a second later; reads wait for it.
    { name: '420', fault: { kind: 'error-limited', count: 'unlimited', resetSeconds: 1 }, message: 'ESI error limit reached. Requests are paused until CCP resets it.' },
  ];

  it.each(outages)('$name: training and assets come from the store as CACHED DATA with the stored time and the failure', async ({ fault, message }) => {
    await training();
    await loadAssets();
    clock.advance(HOUR_MS);
    const skillsEntry = await storedEntry(SKILLS_KEY);
    const queueEntry = await storedEntry(QUEUE_KEY);
    const attributesEntry = await storedEntry(ATTRIBUTES_KEY);
    const assetsEntry = await storedEntry(ASSETS_KEY);
    await world.sim.addFault({ ...fault, path: '/v*/characters/*' });

    const { bonus_remaps: _remaps, last_remap_date: _last, accrued_remap_cooldown_date: _accrued, ...attributes } =
      attributesEntry.data as Record<string, unknown>;
    await expect(training()).resolves.toEqual({
      skills: skillsEntry.data,
      queue: queueEntry.data,
      status: 'CACHED DATA',
      fetchedAt: skillsEntry.fetchedAt,
      attributes: { attributes, status: 'CACHED DATA', fetchedAt: attributesEntry.fetchedAt },
      refreshFailure: message,
    });
    await expect(loadCharacterAttributes(AURA, { now: clock.now })).resolves.toEqual({
      attributes,
      status: 'CACHED DATA',
      fetchedAt: attributesEntry.fetchedAt,
    });
    await expect(loadAssets()).resolves.toMatchObject({
      status: 'CACHED DATA',
      fetchedAt: assetsEntry.fetchedAt,
      refreshFailure: expect.stringMatching(/^ESI (returned 503|error limit reached)/),
    });
    expect(await stored(SKILLS_KEY)).toBeDefined();
  });

  it.each(outages)('$name with nothing stored: the error of the read, and the asset sentence', async ({ fault, message }) => {
    for (const key of [SKILLS_KEY, QUEUE_KEY, ATTRIBUTES_KEY, ASSETS_KEY]) await removeStoredValue(key);
    await world.sim.addFault({ ...fault, path: '/v*/characters/*' });
    await expect(training()).rejects.toMatchObject({ message: expect.stringContaining(message) });
    await expect(loadCharacterAttributes(AURA, { now: clock.now })).rejects.toMatchObject({ message: expect.stringContaining(message) });
    await expect(loadAssets()).rejects.toThrow('CCP assets are unavailable and no saved asset response exists.');
    await world.sim.control('DELETE', '/faults');
    await waitForEsi();
    await expect(training()).resolves.toMatchObject({ status: 'LIVE DATA' });
    await expect(loadAssets()).resolves.toMatchObject({ status: 'LIVE DATA' });
  });
});

describe('tokens ESI refuses', () => {
  it('a 401 is an error for the client and CACHED DATA for the asset loader; nothing is lost; the host starts anew', async () => {
    clock.advance(HOUR_MS);
    const skillsText = await stored(SKILLS_KEY);
    const assetsText = await stored(ASSETS_KEY);
    await aura();
    const since = await lastSeq();
    await world.sim.addFault({ kind: 'status', status: 401, path: '/v4/characters/*/skills/' });
    await world.sim.addFault({ kind: 'status', status: 401, path: '/v5/characters/*/assets/?page=1' });

    await expect(readSkills()).rejects.toMatchObject({ kind: 'UNAVAILABLE', message: 'ESI returned 401.' });
    await expect(loadAssets()).resolves.toMatchObject({ status: 'CACHED DATA' });

    expect((await esiRequestsSince(since)).map((entry) => entry.status)).toEqual([401, 401]);
    expect(await stored(SKILLS_KEY)).toEqual(skillsText);
    expect(await stored(ASSETS_KEY)).toEqual(assetsText);
    // Each refused token was dropped, so the read after it started from one
    // refresh grant: the asset load after the skills' 401, and the next skills
    // read (which revalidates: the skills have not changed) after the assets' 401.
    expect(await tokenGrantsSince(since)).toHaveLength(1);
    await expect(readSkills()).resolves.toMatchObject({ status: 'CACHED DATA' });
    expect(await tokenGrantsSince(since)).toHaveLength(2);
    expect((await esiRequestsSince(since)).at(-1)).toMatchObject({ path: SKILLS_PATH, status: 304 });
  });

  it("another pilot's data gets 403 and creates no entry; a pilot the host does not know gets no read at all", async () => {
    const other = '90000002';
    await expect(client().get(`/v4/characters/${other}/skills/`, characterCacheKey(other, 'skills'), await aura())).rejects.toMatchObject({
      kind: 'UNAVAILABLE',
      message: 'ESI returned 403.',
    });
    const since = await lastSeq();
    await expect(createCharacterSync({ now: clock.now }).loadAssetSnapshot(other)).rejects.toThrow(
      'CCP assets are unavailable and no saved asset response exists.',
    );
    expect(await esiRequestsSince(since)).toEqual([]);
    expect(await stored(characterCacheKey(other, 'skills'))).toBeUndefined();
    expect(await stored(characterCacheKey(other, 'assets'))).toBeUndefined();
  });
});

describe('secrets', () => {
  it('never lets a refresh or access token reach the page: not its storage, not a host command', async () => {
    const { secretsLookedFor, found } = await pageSideSecrets(world, webStores());
    expect(secretsLookedFor).toBeGreaterThan(2);
    expect(found).toEqual([]);
  });
});

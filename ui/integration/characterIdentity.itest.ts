// The identity loader and the roles reader through the real ESI gateway command against the CCP
// simulator's fixture pilots, including a failed corporation read.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadEntry, seedEntry } from '../core/esi/responseStoreTestKit';
import { identityCacheKey, loadCharacterIdentity } from '../core/esi/characterIdentity';
import { loadCorporationRoles } from '../workspaces/CorporationWorkspace/corporationRoles';
import { signInPilot, startWorld, TestClock, type World } from './harness/world';

let world: World;
const clock = new TestClock();

beforeAll(async () => {
  world = await startWorld();
});
afterEach(async () => {
  await world.sim.control('DELETE', '/faults');
});
afterAll(async () => {
  await world?.stop();
});

async function signInAs(characterId: number): Promise<string> {
  await world.sim.settings({ nextPilot: characterId });
  const { identity } = await signInPilot();
  return identity.characterId;
}

const lastSeq = async () => (await world.sim.requests()).at(-1)?.seq ?? 0;
const esiPathsSince = async (seq: number) =>
  (await world.sim.requests('esi')).filter((entry) => entry.seq > seq).map((entry) => entry.path);

describe('character identity against the simulator', () => {
  it('reads Aura with her alliance in three requests and Kade without one in two', async () => {
    const aura = await signInAs(90000001);
    let since = await lastSeq();
    const auraIdentity = await loadCharacterIdentity(aura, { now: clock.now });
    expect(await esiPathsSince(since)).toEqual(['/v5/characters/90000001/', '/v5/corporations/98000001/', '/v4/alliances/99000001/']);
    expect(auraIdentity).toMatchObject({
      characterName: 'Aura Vesper',
      corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI' },
      alliance: { id: 99000001, name: 'Orvella Test Alliance', ticker: 'OTA' },
      status: 'LIVE DATA',
    });

    const kade = await signInAs(90000002);
    since = await lastSeq();
    const kadeIdentity = await loadCharacterIdentity(kade, { now: clock.now });
    expect(await esiPathsSince(since)).toEqual(['/v5/characters/90000002/', '/v5/corporations/98000002/']);
    expect(kadeIdentity.alliance).toBeUndefined();

    // Fresh now: served from the store without a request.
    since = await lastSeq();
    expect((await loadCharacterIdentity(kade, { now: clock.now })).status).toBe('CACHED DATA');
    expect(await esiPathsSince(since)).toEqual([]);
  });

  it('serves an expired identity as CACHED DATA when the corporation answers 503', async () => {
    const aura = await signInAs(90000001);
    const key = identityCacheKey(aura);
    const stored = await loadEntry(key);
    await seedEntry(key, { ...stored!, expiresAt: new Date(clock.now() - 60_000).toISOString() });
    await world.sim.addFault({ kind: 'server-error', status: 503, path: '/v5/corporations/98000001/' });
    const identity = await loadCharacterIdentity(aura, { now: clock.now });
    expect(identity).toMatchObject({ characterName: 'Aura Vesper', status: 'CACHED DATA', fetchedAt: stored!.fetchedAt });
  });
});

describe('corporation roles against the simulator', () => {
  it('reads Aura\'s general roles and none for Kade, whose roles sit only at HQ', async () => {
    const aura = await signInAs(90000001);
    const since = await lastSeq();
    const auraRoles = await loadCorporationRoles(aura, { now: clock.now });
    expect(await esiPathsSince(since)).toEqual(['/v3/characters/90000001/roles/']);
    expect(auraRoles).toMatchObject({ roles: ['Factory_Manager', 'Hangar_Take_1', 'Station_Manager'], status: 'LIVE DATA' });
    // Fresh in the store now: no second request.
    expect((await loadCorporationRoles(aura, { now: clock.now })).status).toBe('CACHED DATA');

    const kade = await signInAs(90000002);
    expect((await loadCorporationRoles(kade, { now: clock.now })).roles).toEqual([]);
  });
});

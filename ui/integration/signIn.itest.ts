// Sign-in, pilot access and disconnect through the real host commands
// (listener, the host's token keeper, vault) against the CCP simulator. The
// host holds every token; the page learns who the pilot is.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clearCharacterEsiCache } from '../core/esi/esiCache';
import { storedKeys } from '../core/esi/responseStoreTestKit';
import { loadSavedFittings } from '../core/esi/savedFittings';
import { createCharacterSync } from '../core/esi/characterSync';
import { esiUrl, EsiTransport } from '../core/esi/esiTransport';
import { disconnectCharacterAccess, ensureCharacterAccess } from '../core/session/hostAccess';
import { getPilotAccess } from '../core/session/pilotAccess';
import { getActivePilot, listPilots, removePilot } from '../core/session/pilotStore';
import { clearPkceAttempt, loadPkceAttempt, parseSignInReturn, REFRESH_REFUSED_MESSAGE } from '../core/session/sso';
import { SSO_SCOPES } from '../core/session/ssoConfig';
import { webStores } from './harness/memoryStorage';
import { pageSideSecrets, runSignIn, signInPilot, startWorld, type World } from './harness/world';

const AURA = '90000001';
const KADE = '90000002';
const NO_CONNECTION = 'No protected EVE connection was found. Connect the character again in Settings.';

let world: World;

beforeAll(async () => {
  world = await startWorld();
});
afterAll(async () => {
  await world?.stop();
});

const grants = async () => (await world.sim.refreshTokens(AURA)).generation;
/** ESI refuses the host's token on a read of the pilot's skills: the host drops it. */
async function refuseHeldToken(pilot = AURA): Promise<void> {
  const path = `/v4/characters/${pilot}/skills/`;
  await world.sim.addFault({ kind: 'status', status: 401, path, count: 1 });
  expect((await EsiTransport(esiUrl(path), { characterId: pilot })).status).toBe(401);
}

describe('sign-in through the loopback listener', () => {
  it('completes a PKCE sign-in through the app flow: browser hop, capture, the host exchanges and stores, pilot store', async () => {
    const run = await runSignIn();

    const authorization = new URL(run.authorizationUrl!);
    expect(authorization.origin + authorization.pathname).toBe(`${world.sim.urls.sso}/v2/oauth/authorize`);
    expect(authorization.searchParams.get('code_challenge')).toBe(run.attempt!.challenge);
    expect(authorization.searchParams.get('code_challenge_method')).toBe('S256');
    // The listener keeps exactly the URL the browser was sent to, and hands it over once.
    expect(run.browserReturnUrl).toMatch(/^http:\/\/localhost:8765\/callback\?/);
    expect(run.capturedUrl).toBe(run.browserReturnUrl);
    expect(run.capturedAgain).toBeNull();
    expect(run.landingPage).toContain('Connection received');
    expect(parseSignInReturn(run.capturedUrl!)).toMatchObject({ kind: 'success', state: run.attempt!.state });

    expect(run.tokens).toBeDefined();
    expect(run.outcome).toMatchObject({
      busy: false,
      tone: 'status',
      selectedCharacterId: AURA,
      message: 'Connected as Aura Vesper. Refresh token protected by the system keyring.',
    });
    expect(run.pilot?.characterId).toBe(AURA);
    expect(run.pilot?.characterName).toBe('Aura Vesper');
    expect([...run.pilot!.scopes].sort()).toEqual([...SSO_SCOPES].sort());
    expect(getActivePilot()).toEqual({ characterId: AURA, characterName: 'Aura Vesper', scopes: run.pilot!.scopes });
    expect(loadPkceAttempt()).toBeUndefined();
    const posts = (await world.sim.requests('sso')).filter((entry) => entry.method === 'POST');
    expect(posts.map((entry) => [entry.info?.grantType, entry.status])).toEqual([['authorization_code', 200]]);
    expect((await world.sim.refreshTokens(AURA)).active).toBe(1);
  });

  it('brings a refused consent back as the not-completed message and changes nothing', async () => {
    const before = await world.sim.refreshTokens(AURA);
    await world.sim.settings({ authorizeError: 'access_denied' });
    try {
      const run = await runSignIn();
      expect(parseSignInReturn(run.capturedUrl!)).toEqual({
        kind: 'error',
        message: 'CCP sign-in was not completed: access_denied.',
      });
      expect(run.outcome).toMatchObject({
        busy: false,
        tone: 'error',
        message: 'CCP sign-in was not completed: access_denied. Press CONNECT EVE CHARACTER to try again.',
      });
      expect(run.tokens).toBeUndefined();
    } finally {
      clearPkceAttempt();
      await world.sim.settings({ authorizeError: null });
    }
    expect(await world.sim.refreshTokens(AURA)).toEqual(before);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([AURA]);
  });
});

describe('access for pilot data', () => {
  it("uses the sign-in's access token while it lasts: no grant", async () => {
    const before = await grants();
    await expect(ensureCharacterAccess(AURA)).resolves.toMatchObject({ characterId: AURA, characterName: 'Aura Vesper' });
    await expect(createCharacterSync().loadTrainingSnapshot(AURA)).resolves.toMatchObject({ status: 'LIVE DATA' });
    expect(await grants()).toBe(before);
  });

  it('after ESI refused the token, one grant serves simultaneous requests and rotates the stored token', async () => {
    await refuseHeldToken();
    const before = await world.sim.refreshTokens(AURA);

    const [first, second] = await Promise.all([ensureCharacterAccess(AURA), ensureCharacterAccess(AURA)]);

    expect(first).toEqual(second);
    const after = await world.sim.refreshTokens(AURA);
    expect(after.generation).toBe(before.generation + 1);
    expect(after.refused).toBe(before.refused);
    expect(after.active).toBe(1);
    // The rotated token is what the next grant starts from.
    await refuseHeldToken();
    await expect(ensureCharacterAccess(AURA)).resolves.toMatchObject({ characterId: AURA });
    expect((await world.sim.refreshTokens(AURA)).refused).toBe(before.refused);
  });

  it('keeps the pilot when CCP refuses the refresh, says to reconnect, and sends the dead token no more', async () => {
    await world.sim.control('POST', '/revoke', { characterId: Number(AURA) });
    await refuseHeldToken();

    await expect(ensureCharacterAccess(AURA)).rejects.toBe(REFRESH_REFUSED_MESSAGE);
    expect(getPilotAccess(AURA)).toBe('lapsed');
    // The training already stored is still shown, labelled as such.
    await expect(createCharacterSync().loadTrainingSnapshot(AURA)).resolves.toMatchObject({ status: 'CACHED DATA' });
    expect((await world.sim.refreshTokens(AURA)).refused).toBe(1);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([AURA]);
  });
});

describe('disconnect', () => {
  it('revokes at CCP, removes the vault entry, the cached responses and the pilot, and leaves the other pilot alone', async () => {
    // Reconnect after the refusal above, and connect a second pilot.
    await signInPilot();
    expect(getPilotAccess(AURA)).toBe('live');
    await world.sim.settings({ nextPilot: Number(KADE) });
    await signInPilot();
    await world.sim.settings({ nextPilot: Number(AURA) });
    for (const pilot of [AURA, KADE]) {
      await createCharacterSync().loadTrainingSnapshot(pilot);
      await loadSavedFittings(pilot);
    }
    const cachedKeys = async (pilot: string) =>
      (await storedKeys()).filter((key) => key.startsWith(`character:${pilot}:`));
    expect((await cachedKeys(AURA)).sort()).toEqual(
      ['attributes', 'fittings', 'skillqueue', 'skills'].map((dataset) => `character:${AURA}:${dataset}`),
    );
    const kadeKeys = await cachedKeys(KADE);
    const kadeBefore = await world.sim.refreshTokens(KADE);

    await expect(disconnectCharacterAccess(AURA)).resolves.toBe(true);
    await clearCharacterEsiCache(AURA);
    removePilot(AURA);

    expect((await world.sim.refreshTokens(AURA)).active).toBe(0);
    await expect(ensureCharacterAccess(AURA)).rejects.toBe(NO_CONNECTION);
    // A second disconnect finds nothing to revoke and still succeeds.
    await expect(disconnectCharacterAccess(AURA)).resolves.toBe(false);
    expect(await cachedKeys(AURA)).toEqual([]);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([KADE]);
    expect(getActivePilot()?.characterId).toBe(KADE);
    expect(await cachedKeys(KADE)).toEqual(kadeKeys);
    await expect(ensureCharacterAccess(KADE)).resolves.toMatchObject({ characterId: KADE });
    expect(await world.sim.refreshTokens(KADE)).toEqual(kadeBefore);
  });
});

describe('secrets', () => {
  it('never lets a refresh or access token reach the page: not its storage, not a host command', async () => {
    const { secretsLookedFor, found } = await pageSideSecrets(world, webStores());
    expect(secretsLookedFor).toBeGreaterThan(6);
    expect(found).toEqual([]);
  });
});

// Sign-in, access tokens and disconnect through the real host commands
// (listener, vault) against the CCP simulator.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadEveRefreshToken, removeEveRefreshToken } from '../core/host/commands';
import { clearCharacterEsiCache } from '../core/esi/esiCache';
import { storedKeys } from '../core/esi/responseStoreTestKit';
import { loadSavedFittings } from '../core/esi/savedFittings';
import { createCharacterSync } from '../core/esi/characterSync';
import { getCharacterAccessToken } from '../core/session/accessToken';
import { getActivePilot, listPilots, removePilot } from '../core/session/pilotStore';
import { clearPkceAttempt, loadPkceAttempt, parseSignInReturn } from '../core/session/sso';
import { SSO_SCOPES } from '../core/session/ssoConfig';
import { webStores } from './harness/memoryStorage';
import { keysHoldingSecrets, runSignIn, signInPilot, startWorld, type World } from './harness/world';

const AURA = '90000001';
const KADE = '90000002';
const NO_CONNECTION = 'No protected EVE connection was found. Connect the character again in Settings.';

let world: World;
// Access tokens and refresh tokens that never crossed the bridge, for the leak check.
const uiSecrets = new Set<string>();

beforeAll(async () => {
  world = await startWorld();
});
afterAll(async () => {
  await world?.stop();
});

async function accessToken(characterId: string): Promise<string> {
  const token = await getCharacterAccessToken(characterId);
  uiSecrets.add(token);
  return token;
}

describe('sign-in through the loopback listener', () => {
  it('completes a PKCE sign-in through the app flow: browser hop, capture, exchange, JWKS check, vault, pilot store', async () => {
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

    const tokens = run.tokens!;
    uiSecrets.add(tokens.accessToken).add(tokens.refreshToken);
    expect(run.outcome).toMatchObject({
      busy: false,
      tone: 'status',
      selectedCharacterId: AURA,
      message: 'Connected as Aura Vesper. Refresh token protected by the system keyring.',
    });
    expect(run.pilot?.characterId).toBe(AURA);
    expect(run.pilot?.characterName).toBe('Aura Vesper');
    expect([...run.pilot!.scopes].sort()).toEqual([...SSO_SCOPES].sort());
    expect(await loadEveRefreshToken(AURA)).toBe(tokens.refreshToken);
    expect(getActivePilot()).toEqual({ characterId: AURA, characterName: 'Aura Vesper', scopes: run.pilot!.scopes });
    expect(loadPkceAttempt()).toBeUndefined();
    const grants = (await world.sim.requests('sso')).filter((entry) => entry.method === 'POST');
    expect(grants.map((entry) => [entry.info?.grantType, entry.status])).toEqual([['authorization_code', 200]]);
  });

  it('brings a refused consent back as the not-completed message and changes nothing', async () => {
    const storedBefore = await loadEveRefreshToken(AURA);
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
    expect(await loadEveRefreshToken(AURA)).toBe(storedBefore);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([AURA]);
  });
});

describe('access tokens for pilot data', () => {
  it('rotates the refresh token in the vault on every request', async () => {
    const storedBefore = await loadEveRefreshToken(AURA);
    const issuedBefore = (await world.sim.refreshTokens(AURA)).generation;

    const token = await accessToken(AURA);

    const storedAfter = await loadEveRefreshToken(AURA);
    expect(storedAfter).not.toBe(storedBefore);
    expect((await world.sim.refreshTokens(AURA)).generation).toBe(issuedBefore + 1);
    // The token is good for the pilot's protected data.
    const sync = createCharacterSync({ getAccessToken: async () => token });
    await expect(sync.loadTrainingSnapshot(AURA)).resolves.toMatchObject({ status: 'LIVE DATA' });
  });

  it('runs two simultaneous requests for one pilot one after the other, so both succeed', async () => {
    const before = await world.sim.refreshTokens(AURA);

    const [first, second] = await Promise.all([accessToken(AURA), accessToken(AURA)]);

    expect(first).not.toBe(second);
    const after = await world.sim.refreshTokens(AURA);
    expect(after.generation).toBe(before.generation + 2);
    expect(after.refused).toBe(before.refused);
    // The vault holds the newest token: the next request works too.
    await expect(accessToken(AURA)).resolves.toEqual(expect.any(String));
  });

  it('keeps the stored token when CCP refuses the refresh, and says to reconnect', async () => {
    await world.sim.control('POST', '/revoke', { characterId: Number(AURA) });
    const storedBefore = await loadEveRefreshToken(AURA);

    await expect(getCharacterAccessToken(AURA)).rejects.toThrow(
      'CCP could not refresh the secure EVE connection. Connect the character again in Settings.',
    );
    // The training already stored is still shown, labelled as such.
    await expect(createCharacterSync().loadTrainingSnapshot(AURA)).resolves.toMatchObject({ status: 'CACHED DATA' });

    expect(await loadEveRefreshToken(AURA)).toBe(storedBefore);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([AURA]);
  });
});

describe('disconnect', () => {
  it('removes the vault entry, the cached responses and the pilot, and leaves the other pilot alone', async () => {
    // Reconnect after the refusal above, and connect a second pilot.
    uiSecrets.add((await signInPilot()).tokens.refreshToken);
    await world.sim.settings({ nextPilot: Number(KADE) });
    uiSecrets.add((await signInPilot()).tokens.refreshToken);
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
    const kadeToken = await loadEveRefreshToken(KADE);

    await removeEveRefreshToken(AURA);
    await clearCharacterEsiCache(AURA);
    removePilot(AURA);

    await expect(loadEveRefreshToken(AURA)).rejects.toBe(NO_CONNECTION);
    await expect(getCharacterAccessToken(AURA)).rejects.toBe(NO_CONNECTION);
    await expect(removeEveRefreshToken(AURA)).resolves.toBeUndefined();
    expect(await cachedKeys(AURA)).toEqual([]);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual([KADE]);
    expect(getActivePilot()?.characterId).toBe(KADE);
    expect(await cachedKeys(KADE)).toEqual(kadeKeys);
    expect(await loadEveRefreshToken(KADE)).toBe(kadeToken);
  });
});

describe('secrets', () => {
  it('never puts a refresh or access token into localStorage or sessionStorage', () => {
    const secrets = new Set([...uiSecrets, ...world.bridge.secretsSeen]);
    expect(secrets.size).toBeGreaterThan(10);
    expect(keysHoldingSecrets(secrets, webStores())).toEqual([]);
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { disconnectCharacterAccess, ensureCharacterAccess } from './hostAccess';
import { getPilotAccess } from './pilotAccess';
import { REFRESH_REFUSED_MESSAGE } from './sso';
import { SSO_CONFIG_KEY } from './ssoConfig';

// No client ID is built in, so only a stored one enables live data.
vi.mock('../buildSettings', async (original) => ({
  ...(await original<typeof import('../buildSettings')>()),
  BUILT_IN_SSO_CLIENT_ID: '',
}));

const CLIENT_ID = '0123456789abcdef0123456789abcdef';
const AURA = '90000001';
const access = {
  characterId: AURA,
  characterName: 'Aura Vesper',
  scopes: ['esi-skills.read_skills.v1'],
  expiresAt: '2026-12-14T17:45:00.000Z',
};

let host: FakeHost;
beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(SSO_CONFIG_KEY, JSON.stringify({ clientId: CLIENT_ID }));
  host = installFakeHost();
});
afterEach(() => host.restore());

const commands = () => host.calls.map((call) => call.cmd);

describe('access for pilot data', () => {
  it('asks the host to hold a token of the pilot and learns who the pilot is, never a token', async () => {
    host.handle('refresh_eve_access', () => access);
    await expect(ensureCharacterAccess(AURA)).resolves.toEqual(access);
    expect(host.calls).toEqual([{ cmd: 'refresh_eve_access', args: { characterId: AURA, clientId: CLIENT_ID } }]);
    expect(getPilotAccess(AURA)).toBe('live');
  });

  it('asks for a client ID before asking the host', async () => {
    localStorage.removeItem(SSO_CONFIG_KEY);
    await expect(ensureCharacterAccess(AURA)).rejects.toThrow(
      'Add the public CCP Client ID in Settings before loading live EVE data.',
    );
    expect(host.calls).toEqual([]);
  });

  it("takes the host's lapsed answer to mean CCP refused the sign-in, and asks no more until a new one", async () => {
    host.handle('refresh_eve_access', () => {
      throw new Error(REFRESH_REFUSED_MESSAGE);
    });
    await expect(ensureCharacterAccess(AURA)).rejects.toBe(REFRESH_REFUSED_MESSAGE);
    expect(getPilotAccess(AURA)).toBe('lapsed');
    await expect(ensureCharacterAccess(AURA)).rejects.toThrow(REFRESH_REFUSED_MESSAGE);
    expect(commands()).toEqual(['refresh_eve_access']);
  });

  it.each([
    'CCP could not refresh the secure EVE connection right now. ORVELLA tries again at the next update.',
    'ORVELLA could not reach CCP SSO. Check your internet connection and try again.',
    'No protected EVE connection was found. Connect the character again in Settings.',
  ])('notes "%s" as a failure to try again, not a lapse', async (sentence) => {
    host.handle('refresh_eve_access', () => {
      throw new Error(sentence);
    });
    await expect(ensureCharacterAccess(AURA)).rejects.toBe(sentence);
    expect(getPilotAccess(AURA)).toBe('failed');
    host.handle('refresh_eve_access', () => access);
    await expect(ensureCharacterAccess(AURA)).resolves.toEqual(access);
    expect(getPilotAccess(AURA)).toBe('live');
  });

  it('refuses an answer that does not describe a pilot', async () => {
    host.handle('refresh_eve_access', () => ({ ...access, characterId: 42, accessToken: 'eyJ' }));
    await expect(ensureCharacterAccess(AURA)).rejects.toBe('ORVELLA could not read what its host answered about the pilot.');
  });
});

describe('disconnect at the host', () => {
  it('names the pilot and the client, and says whether CCP accepted the revocation', async () => {
    host.handle('disconnect_eve_pilot', () => ({ revoked: true }));
    await expect(disconnectCharacterAccess(AURA)).resolves.toBe(true);
    expect(host.calls).toEqual([{ cmd: 'disconnect_eve_pilot', args: { characterId: AURA, clientId: CLIENT_ID } }]);
    host.handle('disconnect_eve_pilot', () => ({ revoked: false }));
    await expect(disconnectCharacterAccess(AURA)).resolves.toBe(false);
  });

  it("passes the keyring's refusal on", async () => {
    host.handle('disconnect_eve_pilot', () => {
      throw new Error('The system keyring could not remove the EVE connection: locked.');
    });
    await expect(disconnectCharacterAccess(AURA)).rejects.toBe(
      'The system keyring could not remove the EVE connection: locked.',
    );
  });
});

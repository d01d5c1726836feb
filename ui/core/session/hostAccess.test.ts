// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, installFakeVault, type FakeHost } from '../host/fakeHost';
import { getCharacterAccessToken, removeCharacterCredential } from './accessToken';
import { getPilotAccess } from './pilotAccess';
import { SSO_CONFIG_KEY } from './ssoConfig';
import { createFakeSso, formOf, json, testMetadata, type FakeSso } from './ssoTestServer';

// No client ID is built in, so only a stored one enables live data.
vi.mock('../buildSettings', async (original) => ({
  ...(await original<typeof import('../buildSettings')>()),
  BUILT_IN_SSO_CLIENT_ID: '',
}));

let sso: FakeSso;
let host: FakeHost;
let vault: Map<string, string>;
let issued: number;

beforeEach(async () => {
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem(SSO_CONFIG_KEY, JSON.stringify({ clientId: '0123456789abcdef0123456789abcdef' }));
  sso = await createFakeSso();
  vi.stubGlobal('fetch', vi.fn(sso.fetch));
  host = installFakeHost();
  vault = installFakeVault(host, { '90000001': 'rt-0' });
  issued = 0;
  // A token endpoint that rotates: each grant spends its refresh token and hands out the next one.
  sso.setRoute(testMetadata.token_endpoint, (init) => {
    const form = new URLSearchParams(String(init?.body));
    const spent = form.get('refresh_token') as string;
    const next = Number(spent.slice(3)) + 1;
    issued += 1;
    return json({ access_token: `at-${next}`, refresh_token: `rt-${next}`, expires_in: 1199, token_type: 'Bearer' });
  });
});
afterEach(() => {
  host.restore();
  vi.unstubAllGlobals();
});

const vaultCalls = () => host.calls.map((call) => call.cmd);
const grantsSpent = () =>
  sso.requests.filter((request) => request.url === testMetadata.token_endpoint).map((request) => new URLSearchParams(formOf(request)).get('refresh_token'));

describe('access token for pilot data', () => {
  it('loads, refreshes and stores the rotated token before returning the access token', async () => {
    await expect(getCharacterAccessToken('90000001')).resolves.toBe('at-1');
    expect(vaultCalls()).toEqual(['load_eve_refresh_token', 'save_eve_refresh_token']);
    expect(host.calls[1].args).toEqual({ record: { characterId: '90000001', refreshToken: 'rt-1' } });
    expect(vault.get('90000001')).toBe('rt-1');
    expect(formOf(sso.requests.at(-1)!)).toEqual([
      ['grant_type', 'refresh_token'],
      ['refresh_token', 'rt-0'],
      ['client_id', '0123456789abcdef0123456789abcdef'],
    ]);
  });

  it('stores no access token anywhere', async () => {
    await getCharacterAccessToken('90000001');
    const stored = [...Object.values(localStorage), ...Object.values(sessionStorage)].join('\n');
    expect(stored).not.toContain('at-1');
    expect(stored).not.toContain('rt-1');
  });

  it('fails the call when the rotated token cannot be saved', async () => {
    host.handle('save_eve_refresh_token', () => {
      throw new Error('The keyring is locked.');
    });
    await expect(getCharacterAccessToken('90000001')).rejects.toBe('The keyring is locked.');
    expect(vault.get('90000001')).toBe('rt-0');
  });

  it('removes the credential only after a refresh already under way has stored its token', async () => {
    host.handle('remove_eve_refresh_token', ({ characterId }) => {
      vault.delete(characterId as string);
      return null;
    });
    const token = getCharacterAccessToken('90000001');
    const removal = removeCharacterCredential('90000001');
    await expect(token).resolves.toBe('at-1');
    // It hands back the token it removed, the one the refresh stored, for revocation at CCP.
    await expect(removal).resolves.toBe('rt-1');
    expect(vaultCalls()).toEqual([
      'load_eve_refresh_token',
      'save_eve_refresh_token',
      'load_eve_refresh_token',
      'remove_eve_refresh_token',
    ]);
    expect(vault.has('90000001')).toBe(false);
    await expect(getCharacterAccessToken('90000001')).rejects.toBe(
      'No protected EVE connection was found. Connect the character again in Settings.',
    );
  });

  it('passes the vault sentence on for a pilot without a stored token', async () => {
    await expect(getCharacterAccessToken('90000002')).rejects.toBe(
      'No protected EVE connection was found. Connect the character again in Settings.',
    );
    expect(issued).toBe(0);
  });

  it('asks for a client ID before touching the vault', async () => {
    localStorage.setItem(SSO_CONFIG_KEY, JSON.stringify({ clientId: '  ' }));
    await expect(getCharacterAccessToken('90000001')).rejects.toThrow(
      'Add the public CCP Client ID in Settings before loading live EVE data.',
    );
    expect(host.calls).toEqual([]);
  });

  it('leaves the stored token alone when CCP refuses the grant, and asks no more until a new sign-in', async () => {
    let grants = 0;
    sso.setRoute(testMetadata.token_endpoint, () => {
      grants += 1;
      return json({ error: 'invalid_grant', error_description: 'Refresh token has been revoked.' }, 400);
    });
    const refused = 'CCP could not refresh the secure EVE connection. Connect the character again in Settings.';
    await expect(getCharacterAccessToken('90000001')).rejects.toThrow(refused);
    expect(vault.get('90000001')).toBe('rt-0');
    expect(vaultCalls()).toEqual(['load_eve_refresh_token']);
    expect(getPilotAccess('90000001')).toBe('lapsed');

    // A lapsed pilot is not retried: no vault read, no grant.
    await expect(getCharacterAccessToken('90000001')).rejects.toThrow(refused);
    expect(grants).toBe(1);
    expect(vaultCalls()).toEqual(['load_eve_refresh_token']);
  });

  it.each([
    ['a server failure', 503, { error: 'server_error' }],
    ['another refusal', 400, { error: 'invalid_request' }],
  ])('keeps retrying after %s, which is not a lapse', async (_case, status, body) => {
    sso.setRoute(testMetadata.token_endpoint, () => json(body, status));
    await expect(getCharacterAccessToken('90000001')).rejects.toThrow('CCP could not refresh');
    expect(getPilotAccess('90000001')).toBe('failed');
    await expect(getCharacterAccessToken('90000001')).rejects.toThrow('CCP could not refresh');
    expect(vaultCalls()).toEqual(['load_eve_refresh_token', 'load_eve_refresh_token']);
  });

  it('marks the pilot live after a grant that succeeded', async () => {
    await getCharacterAccessToken('90000001');
    expect(getPilotAccess('90000001')).toBe('live');
  });

  it('runs concurrent requests for one pilot one after another, each from the token the last one stored', async () => {
    const tokens = await Promise.all([
      getCharacterAccessToken('90000001'),
      getCharacterAccessToken('90000001'),
      getCharacterAccessToken('90000001'),
    ]);
    expect(tokens).toEqual(['at-1', 'at-2', 'at-3']);
    expect(grantsSpent()).toEqual(['rt-0', 'rt-1', 'rt-2']);
    expect(vault.get('90000001')).toBe('rt-3');
  });

  it('keeps the queue going after a failed request', async () => {
    host.handle('save_eve_refresh_token', () => {
      throw new Error('The keyring is locked.');
    });
    const first = getCharacterAccessToken('90000001');
    const second = getCharacterAccessToken('90000001');
    await expect(first).rejects.toBe('The keyring is locked.');
    await expect(second).rejects.toBe('The keyring is locked.');
    installFakeVault(host, { '90000001': 'rt-0' });
    await expect(getCharacterAccessToken('90000001')).resolves.toBe('at-1');
  });

  it('gives up on a token endpoint that never answers, so the next request of the pilot can run', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const rotating = sso.routeFor(testMetadata.token_endpoint);
      sso.setRoute(testMetadata.token_endpoint, (init) =>
        new Promise<Response>((_resolve, reject) => init?.signal?.addEventListener('abort', () => reject(init.signal?.reason))),
      );
      const stuck = getCharacterAccessToken('90000001');
      const stuckOutcome = expect(stuck).rejects.toThrow(/timed out|aborted/i);
      const next = getCharacterAccessToken('90000001');
      await vi.advanceTimersByTimeAsync(1);
      sso.setRoute(testMetadata.token_endpoint, rotating!);
      await vi.advanceTimersByTimeAsync(30_000);
      await stuckOutcome;
      await expect(next).resolves.toBe('at-1');
    } finally {
      vi.useRealTimers();
    }
  });

  it('does not hold one pilot up behind another', async () => {
    vault.set('90000002', 'rt-10');
    let release!: () => void;
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    const loadFirst = host.calls.length;
    host.handle('load_eve_refresh_token', async ({ characterId }) => {
      if (characterId === '90000001') await held;
      return vault.get(String(characterId));
    });
    const slow = getCharacterAccessToken('90000001');
    await expect(getCharacterAccessToken('90000002')).resolves.toBe('at-11');
    release();
    await expect(slow).resolves.toBe('at-1');
    expect(host.calls.length - loadFirst).toBe(4);
  });
});

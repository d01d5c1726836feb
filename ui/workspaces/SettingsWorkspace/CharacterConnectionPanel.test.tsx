// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setCommandTransport, type CommandTransport } from '../../core/host/invokeCommand';
import { addPilot, listPilots } from '../../core/session/pilotStore';
import { getPilotAccess, notePilotAccess } from '../../core/session/pilotAccess';
import { PKCE_STORAGE_KEY } from '../../core/session/sso';
import { SSO_CONFIG_KEY } from '../../core/session/ssoConfig';
import { CharacterConnectionPanel } from './CharacterConnectionPanel';
import { resetConnectionActivity } from '../../core/session/connectionActivity';
import { stopSignInPolling } from '../../core/session/signIn';

// Tests choose the build's client ID themselves, whatever the environment building them sets.
const build = vi.hoisted(() => ({ clientId: '' }));
vi.mock('../../core/buildSettings', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../core/buildSettings')>()),
  get BUILT_IN_SSO_CLIENT_ID() {
    return build.clientId;
  },
}));

// The host talks to EVE SSO; here it is a scripted stand-in. The random attempt is fixed;
// parsing, state comparison and the per-run store stay real.
vi.mock('../../core/session/sso', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../core/session/sso')>()),
  createPkceAttempt: vi.fn(async () => ({ verifier: 'v'.repeat(43), state: 'state-1', challenge: 'c'.repeat(43) })),
}));

const CLIENT_ID = '0123456789abcdef0123456789abcdef';
const RETURN_URL = 'http://localhost:8765/callback?code=abc&state=state-1';

type Handler = (args: Record<string, unknown>) => unknown;
const ALPHA_ACCESS = {
  characterId: '90000001',
  characterName: 'Alpha Pilot',
  scopes: ['esi-skills.read_skills.v1'],
  expiresAt: '2026-12-14T17:45:00.000Z',
};
/** The host's side of a sign-in: the authorization endpoint and a code exchange that connects Alpha. */
const signInHost = (): Record<string, Handler> => ({
  fetch_eve_authorization_endpoint: () => 'https://sso.test/v2/oauth/authorize',
  start_sso_callback_listener: () => null,
  'plugin:opener|open_url': () => null,
  exchange_eve_authorization_code: () => ALPHA_ACCESS,
});
let calls: { cmd: string; args: Record<string, unknown> }[];
let previousTransport: CommandTransport;

function host(handlers: Record<string, Handler>) {
  setCommandTransport(async (cmd, args) => {
    calls.push({ cmd, args });
    const handler = handlers[cmd];
    if (!handler) throw new Error(`unexpected command ${cmd}`);
    return handler(args);
  });
}

/** Returns `url` on the second poll, after one failing poll. */
function returnsOnThirdPoll(url: string): Handler {
  let polls = 0;
  return () => {
    polls += 1;
    if (polls === 1) throw new Error('ORVELLA could not read its secure sign-in return.');
    return polls === 3 ? url : null;
  };
}

/** What the panel says: its alert when something failed, else its calm status line. */
const status = () => (screen.queryByRole('alert') ?? screen.getByRole('status')).textContent;
const alertShown = () => screen.queryByRole('alert')?.textContent ?? null;
const connectButton = () => screen.getByRole('button', { name: 'CONNECT EVE CHARACTER' });
const commandsCalled = () => calls.map((call) => call.cmd);
const settle = () => act(async () => vi.advanceTimersByTimeAsync(0));

async function connect() {
  fireEvent.change(screen.getByRole('textbox', { name: 'ORVELLA PUBLIC APPLICATION ID' }), {
    target: { value: CLIENT_ID },
  });
  fireEvent.click(screen.getByRole('button', { name: 'CONNECT EVE CHARACTER' }));
  await settle();
}

beforeEach(() => {
  build.clientId = '';
  vi.clearAllMocks();
  vi.useFakeTimers();
  localStorage.clear();
  sessionStorage.clear();
  calls = [];
  previousTransport = setCommandTransport(async () => null);
});

afterEach(() => {
  cleanup();
  stopSignInPolling();
  resetConnectionActivity();
  setCommandTransport(previousTransport);
  vi.useRealTimers();
});

describe('CharacterConnectionPanel connect', () => {
  it('stores the normalised configuration when it opens', () => {
    render(<CharacterConnectionPanel />);
    expect(JSON.parse(localStorage.getItem(SSO_CONFIG_KEY)!)).toMatchObject({
      redirectUri: 'http://localhost:8765/callback',
      scopes: expect.arrayContaining(['esi-assets.read_assets.v1']),
    });
    expect(status()).toBe('No character connected.');
    expect(screen.getByText('UNAVAILABLE')).toBeTruthy();
  });

  it('shows a built-in client ID read-only and stores it', () => {
    build.clientId = 'fedcba9876543210fedcba9876543210';
    render(<CharacterConnectionPanel />);
    const field = screen.getByRole('textbox', { name: 'ORVELLA PUBLIC APPLICATION ID' }) as HTMLInputElement;
    expect(field.readOnly).toBe(true);
    expect(field.value).toBe(build.clientId);
    expect(JSON.parse(localStorage.getItem(SSO_CONFIG_KEY)!).clientId).toBe(build.clientId);
  });

  it('asks for a client ID, refuses a malformed one and saves a good one', () => {
    render(<CharacterConnectionPanel />);
    fireEvent.click(screen.getByRole('button', { name: 'CONNECT EVE CHARACTER' }));
    expect(alertShown()).toBe('Add your public CCP application client ID first.');

    const input = screen.getByRole('textbox', { name: 'ORVELLA PUBLIC APPLICATION ID' });
    fireEvent.change(input, { target: { value: 'ABCDEF' } });
    fireEvent.click(screen.getByRole('button', { name: 'CONNECT EVE CHARACTER' }));
    expect(status()).toBe('The client ID must be exactly 32 lowercase hexadecimal characters (0–9 and a–f).');
    expect(calls).toEqual([]);

    fireEvent.change(input, { target: { value: CLIENT_ID } });
    expect(JSON.parse(localStorage.getItem(SSO_CONFIG_KEY)!).clientId).toBe(CLIENT_ID);
  });

  it('opens CCP sign-in, takes the return and connects the pilot once the host has stored its token', async () => {
    let pilotsWhenExchanged: unknown[] | undefined;
    host({
      ...signInHost(),
      take_sso_callback: returnsOnThirdPoll(RETURN_URL),
      exchange_eve_authorization_code: () => {
        pilotsWhenExchanged = listPilots();
        return ALPHA_ACCESS;
      },
    });
    render(<CharacterConnectionPanel />);
    await connect();

    expect(status()).toBe('CCP sign-in opened in your browser. ORVELLA is waiting securely for its local return.');
    const opened = new URL(calls.find((call) => call.cmd === 'plugin:opener|open_url')!.args.url as string);
    expect(opened.searchParams.get('client_id')).toBe(CLIENT_ID);
    expect(opened.searchParams.get('state')).toBe('state-1');
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toContain('state-1');

    await act(async () => vi.advanceTimersByTimeAsync(1500));
    expect(status()).toBe('Connected as Alpha Pilot. Refresh token protected by the system keyring.');
    // The code and the attempt's verifier go to the host; no token ever comes back.
    expect(calls.find((call) => call.cmd === 'exchange_eve_authorization_code')!.args).toEqual({
      code: 'abc',
      codeVerifier: 'v'.repeat(43),
      clientId: CLIENT_ID,
    });
    expect(pilotsWhenExchanged).toEqual([]);
    expect(listPilots().map((pilot) => pilot.characterId)).toEqual(['90000001']);
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toBeNull();
    expect((screen.getByRole('combobox', { name: 'CONNECTED CHARACTER' }) as HTMLSelectElement).value).toBe('90000001');
    expect(screen.getByText('LIVE DATA')).toBeTruthy();

    // The return was taken once; polling has stopped.
    const polls = calls.filter((call) => call.cmd === 'take_sso_callback').length;
    await act(async () => vi.advanceTimersByTimeAsync(5000));
    expect(calls.filter((call) => call.cmd === 'take_sso_callback')).toHaveLength(polls);
  });

  it('says when another program holds the sign-in port, and lets CONNECT try again', async () => {
    host({
      ...signInHost(),
      start_sso_callback_listener: () => {
        throw 'ORVELLA could not open its local sign-in return port. Close any previous ORVELLA sign-in attempt and try again.';
      },
    });
    render(<CharacterConnectionPanel />);
    await connect();
    expect(alertShown()).toBe(
      'Could not open secure CCP sign-in. Another program is using the sign-in port 8765: close it, then press CONNECT EVE CHARACTER again.',
    );
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toBeNull();
    expect(connectButton()).toHaveProperty('disabled', false);
  });

  // Each failure leaves no listener behind, so the next press starts afresh.
  it.each([
    [
      'the SSO metadata fails',
      {
        fetch_eve_authorization_endpoint: () => {
          throw 'CCP SSO metadata is unavailable.';
        },
      },
      'CCP SSO metadata is unavailable. Press CONNECT EVE CHARACTER to try again.',
      ['fetch_eve_authorization_endpoint'],
    ],
    [
      'the browser cannot be opened',
      {
        'plugin:opener|open_url': () => {
          throw 'ORVELLA could not open the page in your browser.';
        },
      },
      'Could not open secure CCP sign-in. Press CONNECT EVE CHARACTER to try again.',
      ['fetch_eve_authorization_endpoint', 'start_sso_callback_listener', 'plugin:opener|open_url', 'stop_sso_callback_listener'],
    ],
  ])('recovers when %s', async (_case, failing: Record<string, Handler>, message, commands) => {
    host({
      ...signInHost(),
      stop_sso_callback_listener: () => null,
      take_sso_callback: () => null,
      ...failing,
    });
    render(<CharacterConnectionPanel />);
    await connect();
    expect(alertShown()).toBe(message);
    expect(commandsCalled()).toEqual(commands);
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toBeNull();
    expect(connectButton()).toHaveProperty('disabled', false);

    // The next press goes all the way to the browser.
    host({ ...signInHost(), take_sso_callback: () => null });
    fireEvent.click(connectButton());
    await settle();
    expect(status()).toBe('CCP sign-in opened in your browser. ORVELLA is waiting securely for its local return.');
    expect(alertShown()).toBeNull();
  });

  it('rejects a return whose state does not match and keeps the session', async () => {
    host({
      ...signInHost(),
      take_sso_callback: () => 'http://localhost:8765/callback?code=abc&state=state-2',
    });
    render(<CharacterConnectionPanel />);
    await connect();
    await act(async () => vi.advanceTimersByTimeAsync(500));
    expect(alertShown()).toBe(
      'Sign-in return rejected because its security state did not match. Press CONNECT EVE CHARACTER to try again.',
    );
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toContain('state-1');
    expect(commandsCalled()).not.toContain('exchange_eve_authorization_code');
    expect(listPilots()).toEqual([]);
  });

  it.each([
    [
      "the keyring's refusal",
      'The system keyring could not store the EVE connection: the collection is locked.',
      'The system keyring could not store the EVE connection: the collection is locked. Press CONNECT EVE CHARACTER to try again.',
    ],
    [
      "the token check's refusal",
      'CCP token issuer validation failed.',
      'CCP token issuer validation failed. Press CONNECT EVE CHARACTER to try again.',
    ],
    ['an empty answer', '', 'The secure connection could not be completed. Press CONNECT EVE CHARACTER to try again.'],
  ])("shows the host's sentence for %s and lists no pilot", async (_case, refusal, message) => {
    host({
      ...signInHost(),
      take_sso_callback: () => RETURN_URL,
      exchange_eve_authorization_code: () => {
        throw refusal;
      },
    });
    render(<CharacterConnectionPanel />);
    await connect();
    await act(async () => vi.advanceTimersByTimeAsync(500));
    expect(alertShown()).toBe(message);
    expect(listPilots()).toEqual([]);
    expect(screen.getByRole('button', { name: 'CONNECT EVE CHARACTER' })).toHaveProperty('disabled', false);
  });

  it('gives up polling after 300 seconds, says so and frees the port', async () => {
    host({
      ...signInHost(),
      stop_sso_callback_listener: () => null,
      take_sso_callback: () => null,
    });
    render(<CharacterConnectionPanel />);
    await connect();
    await act(async () => vi.advanceTimersByTimeAsync(300_000));
    const polls = calls.filter((call) => call.cmd === 'take_sso_callback').length;
    expect(polls).toBeGreaterThan(590);
    await act(async () => vi.advanceTimersByTimeAsync(10_000));
    expect(calls.filter((call) => call.cmd === 'take_sso_callback')).toHaveLength(polls);
    expect(commandsCalled().at(-1)).toBe('stop_sso_callback_listener');
    expect(alertShown()).toBe(
      'CCP sign-in timed out: no return from your browser arrived within 5 minutes. Press CONNECT EVE CHARACTER to try again.',
    );
    expect(sessionStorage.getItem(PKCE_STORAGE_KEY)).toBeNull();
    expect(connectButton()).toHaveProperty('disabled', false);
  });

  it('marks a fresh sign-in live, so the chip reads LIVE DATA only then', async () => {
    notePilotAccess('90000001', 'lapsed');
    host({ ...signInHost(), take_sso_callback: () => RETURN_URL });
    render(<CharacterConnectionPanel />);
    await connect();
    await act(async () => vi.advanceTimersByTimeAsync(500));
    expect(getPilotAccess('90000001')).toBe('live');
    expect(screen.getByText('LIVE DATA')).toBeTruthy();
  });
});

describe('CharacterConnectionPanel disconnect', () => {
  const ALPHA = { characterId: '1', characterName: 'Alpha Pilot', scopes: [] };
  const BRAVO = { characterId: '12', characterName: 'Bravo Pilot', scopes: [] };

  beforeEach(() => {
    addPilot(ALPHA);
    addPilot(BRAVO);
    localStorage.setItem('orvella.esi-cache.v1.character:1:skills', '{}');
    localStorage.setItem('orvella.esi-cache.v1.character:12:skills', '{}');
  });

  /** The host revokes at CCP and removes the keyring entry; `revoked` is whether CCP accepted. */
  const vault = (revoked = true): Record<string, Handler> => ({ disconnect_eve_pilot: () => ({ revoked }) });

  const askToDisconnect = () => fireEvent.click(screen.getByRole('button', { name: 'DISCONNECT SELECTED CHARACTER' }));

  const confirmDisconnect = async (name: string) => {
    fireEvent.click(screen.getByRole('button', { name: `DISCONNECT ${name.toUpperCase()}` }));
    await settle();
  };

  it('asks first, naming the active pilot, and removes nothing until confirmed', async () => {
    host(vault());
    render(<CharacterConnectionPanel />);
    // The panel works on the pilot the whole app uses, the active one (the last added).
    expect((screen.getByRole('combobox', { name: 'CONNECTED CHARACTER' }) as HTMLSelectElement).value).toBe('12');
    askToDisconnect();
    expect(screen.getByRole('group', { name: /^Disconnect Bravo Pilot\?/ })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'KEEP CONNECTED' }));
    fireEvent.click(screen.getByRole('button', { name: 'KEEP CONNECTED' }));
    await settle();
    expect(calls).toEqual([]);
    expect(listPilots()).toEqual([ALPHA, BRAVO]);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'DISCONNECT SELECTED CHARACTER' }));
  });

  it('removes credential, cache and pilot, revokes the token at CCP, until none is left', async () => {
    host(vault());
    render(<CharacterConnectionPanel />);
    expect(status()).toBe('Connected as Bravo Pilot. Refresh token protected by the system keyring.');

    askToDisconnect();
    await confirmDisconnect('Bravo Pilot');
    expect(calls).toEqual([{ cmd: 'disconnect_eve_pilot', args: { characterId: '12', clientId: '' } }]);
    expect(localStorage.getItem('orvella.esi-cache.v1.character:12:skills')).toBeNull();
    expect(localStorage.getItem('orvella.esi-cache.v1.character:1:skills')).toBe('{}');
    expect(listPilots()).toEqual([ALPHA]);
    expect(status()).toBe('Connected as Alpha Pilot. Refresh token protected by the system keyring.');

    askToDisconnect();
    await confirmDisconnect('Alpha Pilot');
    expect(status()).toBe('Character disconnected. Its protected EVE credential was removed from this device.');
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(screen.getByText('UNAVAILABLE')).toBeTruthy();
  });

  it('still disconnects when CCP cannot revoke, and says so in an alert', async () => {
    host(vault(false));
    render(<CharacterConnectionPanel />);
    askToDisconnect();
    await confirmDisconnect('Bravo Pilot');
    expect(listPilots()).toEqual([ALPHA]);
    expect(alertShown()).toBe(
      'Connected as Alpha Pilot. Refresh token protected by the system keyring. CCP could not be asked to revoke that ' +
        'sign-in; you can withdraw ORVELLA’s access on CCP’s website under third-party applications.',
    );
  });

  it('changes nothing when the host refuses to remove the credential', async () => {
    host({
      disconnect_eve_pilot: () => {
        throw 'Cannot create an item in a locked collection';
      },
    });
    render(<CharacterConnectionPanel />);
    askToDisconnect();
    await confirmDisconnect('Bravo Pilot');
    expect(alertShown()).toBe(
      'ORVELLA could not remove the protected credential. Nothing was disconnected. Check that the system keyring is unlocked, then try again.',
    );
    expect(listPilots()).toEqual([ALPHA, BRAVO]);
    expect(localStorage.getItem('orvella.esi-cache.v1.character:12:skills')).toBe('{}');
    expect(screen.getByRole('button', { name: 'DISCONNECT SELECTED CHARACTER' })).toHaveProperty('disabled', false);
  });

  it('offers a reconnect for a pilot whose access lapsed', async () => {
    notePilotAccess('12', 'lapsed');
    host({ ...signInHost(), take_sso_callback: () => null });
    build.clientId = CLIENT_ID;
    render(<CharacterConnectionPanel />);
    expect(screen.getByText('UNAVAILABLE')).toBeTruthy();
    expect(screen.getByText(/CCP no longer accepts the stored sign-in of Bravo Pilot/)).toBeTruthy();
    expect(screen.queryByText(/Connected as Bravo Pilot/)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'RECONNECT SELECTED CHARACTER' }));
    await settle();
    expect(commandsCalled()).toContain('plugin:opener|open_url');
  });

  it.each([
    ['live', 'LIVE DATA'],
    ['failed', 'CACHED DATA'],
  ] as const)('shows the chip of a pilot whose last request was %s', (access, chip) => {
    notePilotAccess('12', access);
    render(<CharacterConnectionPanel />);
    expect(screen.getByText(chip)).toBeTruthy();
  });
});

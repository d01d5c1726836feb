// One test file's world: the simulator, one orvella-bridge behind the UI's
// command transport, a stand-in for the system browser, and a clock that tests
// can move. Pilots sign in through the app's own sign-in flow (listener, PKCE,
// browser hop, polling, code exchange, vault, pilot store).
import { setCommandTransport, type CommandTransport } from '../../core/host/invokeCommand';
import { takeSsoCallback } from '../../core/host/commands';
import {
  getConnectionActivity,
  subscribeConnectionActivity,
  type ConnectionActivity,
} from '../../core/session/connectionActivity';
import { readActivePilot, type PilotConnection } from '../../core/session/pilotStore';
import { SIGN_IN_WAITING, startCharacterSignIn } from '../../core/session/signIn';
import { loadPkceAttempt, type PkceAttempt } from '../../core/session/sso';
import { loadSsoConfig } from '../../core/session/ssoConfig';
import { startBridge, type BridgeHost } from './bridgeTransport';
import { followAuthorizationInBrowser } from './browser';
import type { MemoryStorage } from './memoryStorage';
import { startCcpSimulator, type Simulator } from './simulator';

export interface World {
  sim: Simulator;
  bridge: BridgeHost;
  stop(): Promise<void>;
}

export interface IssuedTokens {
  accessToken: string;
  refreshToken: string;
}

interface BrowserVisit {
  url: string;
  returnUrl: string;
  page: string;
}

// What the world saw: the pages the app opened in the "browser", the returns
// the host handed over, and the tokens EVE SSO issued to the UI.
let visits: Promise<BrowserVisit | Error>[] = [];
let captured: string[] = [];
let issued: IssuedTokens[] = [];

const requestUrl = (input: RequestInfo | URL) =>
  typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;

export async function startWorld(): Promise<World> {
  const sim = await startCcpSimulator();
  const bridge = startBridge({ esiBaseUrl: sim.urls.esi, zkillBaseUrl: sim.urls.zkill });
  visits = [];
  captured = [];
  issued = [];
  // The host's opener hands pages to the system browser; here the browser is followAuthorizationInBrowser.
  const transport: CommandTransport = async (cmd, args) => {
    if (cmd === 'plugin:opener|open_url') {
      const url = String(args.url);
      visits.push(followAuthorizationInBrowser(url).then((visit) => ({ url, ...visit }), (error: Error) => error));
      return null;
    }
    const value = await bridge.transport(cmd, args);
    if (cmd === 'take_sso_callback' && typeof value === 'string') captured.push(value);
    return value;
  };
  const previous: CommandTransport = setCommandTransport(transport);
  const realFetch = globalThis.fetch;
  const tokenEndpoint = `${sim.urls.sso}/v2/oauth/token`;
  globalThis.fetch = async (input, init) => {
    const response = await realFetch(input, init);
    if (requestUrl(input).startsWith(tokenEndpoint) && response.ok) {
      const body = (await response.clone().json()) as { access_token?: unknown; refresh_token?: unknown };
      if (typeof body.access_token === 'string' && typeof body.refresh_token === 'string') {
        issued.push({ accessToken: body.access_token, refreshToken: body.refresh_token });
      }
    }
    return response;
  };
  return {
    sim,
    bridge,
    async stop() {
      globalThis.fetch = realFetch;
      setCommandTransport(previous);
      await bridge.close();
      await sim.close();
    },
  };
}

/** The UI's clock, moved forward to let stored responses expire. */
export class TestClock {
  skewMs = 0;
  readonly now = (): number => Date.now() + this.skewMs;
  advance(milliseconds: number): void {
    this.skewMs += milliseconds;
  }
}

const OUTCOME_LIMIT_MS = 25_000;

/** What SETTINGS shows once the sign-in in progress has ended, well or badly. */
function nextSignInOutcome(): Promise<ConnectionActivity> {
  return new Promise((resolve, reject) => {
    let waiting = false;
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`The sign-in never ended; SETTINGS shows: ${getConnectionActivity().message}`));
    }, OUTCOME_LIMIT_MS);
    const stop = subscribeConnectionActivity(() => {
      const activity = getConnectionActivity();
      if (activity.busy) return;
      if (activity.message === SIGN_IN_WAITING && activity.tone === 'status') {
        waiting = true;
        return;
      }
      if (waiting || activity.tone === 'error') {
        clearTimeout(timer);
        stop();
        resolve(activity);
      }
    });
  });
}

export interface SignInRun {
  /** What the connection panel shows at the end. */
  outcome: ConnectionActivity;
  attempt: PkceAttempt | undefined;
  authorizationUrl: string | undefined;
  browserReturnUrl: string | undefined;
  landingPage: string | undefined;
  /** What take_sso_callback handed over. */
  capturedUrl: string | undefined;
  /** take_sso_callback once more, after the flow ended. */
  capturedAgain: string | null;
  /** The tokens EVE SSO issued during this sign-in. */
  tokens: IssuedTokens | undefined;
  /** The active pilot afterwards. */
  pilot: PilotConnection | null;
}

/** One press of CONNECT EVE CHARACTER, followed to its end. */
export async function runSignIn(): Promise<SignInRun> {
  const issuedBefore = issued.length;
  const visitsBefore = visits.length;
  const capturedBefore = captured.length;
  const outcome = nextSignInOutcome();
  await startCharacterSignIn(loadSsoConfig());
  // Stored until the return is checked; the first poll comes half a second later.
  const attempt = loadPkceAttempt();
  const ended = await outcome;
  const visit = visits.length > visitsBefore ? await visits[visits.length - 1] : undefined;
  if (visit instanceof Error) throw visit;
  return {
    outcome: ended,
    attempt,
    authorizationUrl: visit?.url,
    browserReturnUrl: visit?.returnUrl,
    landingPage: visit?.page,
    capturedUrl: captured.length > capturedBefore ? captured[captured.length - 1] : undefined,
    capturedAgain: await takeSsoCallback(),
    tokens: issued.length > issuedBefore ? issued[issued.length - 1] : undefined,
    pilot: readActivePilot(),
  };
}

export interface CompletedSignIn {
  tokens: IssuedTokens;
  identity: PilotConnection;
}

/** Signs the simulator's next pilot in and fails unless the panel says it is connected. */
export async function signInPilot(): Promise<CompletedSignIn> {
  const run = await runSignIn();
  if (run.outcome.tone === 'error' || !run.tokens || !run.pilot) {
    throw new Error(`The sign-in did not connect a pilot: ${run.outcome.message}`);
  }
  return { tokens: run.tokens, identity: run.pilot };
}

const JWT_SHAPE = /eyJ[\w-]{4,}\.[\w-]{4,}\.[\w-]{4,}/;

/** Keys of web storage entries holding a token value seen on the bridge, or anything shaped like a JWT. */
export function keysHoldingSecrets(secrets: Set<string>, stores: MemoryStorage[]): string[] {
  const leaks: string[] = [];
  for (const store of stores) {
    for (const [key, value] of store.entries()) {
      const text = key + '\n' + value;
      if (JWT_SHAPE.test(text) || [...secrets].some((secret) => text.includes(secret))) leaks.push(key);
    }
  }
  return leaks;
}

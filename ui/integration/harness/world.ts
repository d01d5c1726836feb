// One test file's world: the simulator, one orvella-bridge behind the UI's
// command transport, a stand-in for the system browser, and a clock that tests
// can move. Pilots sign in through the app's own sign-in flow (listener, PKCE,
// browser hop, polling, the host's code exchange and vault, pilot store).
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

// What the world saw: the pages the app opened in the "browser" and the
// returns the host handed over.
let visits: Promise<BrowserVisit | Error>[] = [];
let captured: string[] = [];
let world: World | undefined;

export async function startWorld(): Promise<World> {
  const sim = await startCcpSimulator();
  const bridge = startBridge({ esiBaseUrl: sim.urls.esi, zkillBaseUrl: sim.urls.zkill, ssoBaseUrl: sim.urls.sso });
  visits = [];
  captured = [];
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
  world = {
    sim,
    bridge,
    async stop() {
      setCommandTransport(previous);
      world = undefined;
      await bridge.close();
      await sim.close();
    },
  };
  return world;
}

/** Every token value EVE SSO has issued in this world, flattened. */
export async function issuedTokenValues(sim: Simulator): Promise<{ refresh: string[]; access: string[] }> {
  const issued = await sim.issuedTokens();
  return { refresh: Object.values(issued.refreshTokens).flat(), access: Object.values(issued.accessTokens).flat() };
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
  /** The tokens EVE SSO issued to the host during this sign-in (the last of each). */
  tokens: IssuedTokens | undefined;
  /** The active pilot afterwards. */
  pilot: PilotConnection | null;
}

/** One press of CONNECT EVE CHARACTER, followed to its end. */
export async function runSignIn(): Promise<SignInRun> {
  if (!world) throw new Error('Start the world before signing in.');
  const sim = world.sim;
  const issuedBefore = await issuedTokenValues(sim);
  const visitsBefore = visits.length;
  const capturedBefore = captured.length;
  const outcome = nextSignInOutcome();
  await startCharacterSignIn(loadSsoConfig());
  // Stored until the return is checked; the first poll comes half a second later.
  const attempt = loadPkceAttempt();
  const ended = await outcome;
  const visit = visits.length > visitsBefore ? await visits[visits.length - 1] : undefined;
  if (visit instanceof Error) throw visit;
  const issuedAfter = await issuedTokenValues(sim);
  const refreshToken = issuedAfter.refresh.find((token) => !issuedBefore.refresh.includes(token));
  const accessToken = issuedAfter.access.find((token) => !issuedBefore.access.includes(token));
  return {
    outcome: ended,
    attempt,
    authorizationUrl: visit?.url,
    browserReturnUrl: visit?.returnUrl,
    landingPage: visit?.page,
    capturedUrl: captured.length > capturedBefore ? captured[captured.length - 1] : undefined,
    capturedAgain: await takeSsoCallback(),
    tokens: refreshToken && accessToken ? { refreshToken, accessToken } : undefined,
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

const holdsSecret = (text: string, secrets: string[]) => JWT_SHAPE.test(text) || secrets.some((secret) => text.includes(secret));

/**
 * Where a token EVE SSO issued, or anything shaped like a JWT, turned up on
 * the page's side: the keys of web storage entries and the lines that crossed
 * the bridge. Tokens live in the host; this is always empty.
 */
export async function pageSideSecrets(world: World, stores: MemoryStorage[]): Promise<{ secretsLookedFor: number; found: string[] }> {
  const issued = await issuedTokenValues(world.sim);
  const secrets = [...issued.refresh, ...issued.access];
  const found: string[] = [];
  for (const store of stores) {
    for (const [key, value] of store.entries()) if (holdsSecret(key + '\n' + value, secrets)) found.push(`web storage ${key}`);
  }
  for (const line of world.bridge.traffic) if (holdsSecret(line, secrets)) found.push(`bridge line ${line.slice(0, 120)}`);
  return { secretsLookedFor: secrets.length, found };
}

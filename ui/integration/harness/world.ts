// One test file's world: the simulator, one orvella-bridge behind the UI's
// command transport, a clock that tests can move, and the sign-in road a
// user takes (listener, PKCE, browser hop, code exchange, vault, pilot store).
import { setCommandTransport, type CommandTransport } from '../../core/host/invokeCommand';
import { saveEveRefreshToken, startSsoCallbackListener, takeSsoCallback } from '../../core/host/commands';
import { addPilot } from '../../core/session/pilotStore';
import {
  buildAuthorizationUrl,
  clearPkceAttempt,
  createPkceAttempt,
  exchangeAuthorizationCode,
  fetchSsoMetadata,
  loadPkceAttempt,
  parseSignInReturn,
  savePkceAttempt,
  statesMatch,
  verifyAccessToken,
  type PkceAttempt,
  type TokenSet,
  type VerifiedIdentity,
} from '../../core/session/sso';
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

export async function startWorld(): Promise<World> {
  const sim = await startCcpSimulator();
  const bridge = startBridge({ esiBaseUrl: sim.urls.esi, zkillBaseUrl: sim.urls.zkill });
  const previous: CommandTransport = setCommandTransport(bridge.transport);
  return {
    sim,
    bridge,
    async stop() {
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

const sleep = (milliseconds: number) => new Promise((resolve) => setTimeout(resolve, milliseconds));

export interface CapturedReturn {
  attempt: PkceAttempt;
  authorizationUrl: string;
  browserReturnUrl: string;
  landingPage: string;
  /** What take_sso_callback handed over. */
  capturedUrl: string;
  /** take_sso_callback once more, right after. */
  capturedAgain: string | null;
}

/** Sign-in steps 1–4: listener, attempt, authorization page in the "browser", polling the host. */
export async function captureSignInReturn(): Promise<CapturedReturn> {
  await startSsoCallbackListener();
  const attempt = await createPkceAttempt();
  savePkceAttempt(attempt);
  const metadata = await fetchSsoMetadata();
  const authorizationUrl = buildAuthorizationUrl(metadata.authorization_endpoint, loadSsoConfig(), attempt);
  const browser = await followAuthorizationInBrowser(authorizationUrl);
  let capturedUrl: string | null = null;
  for (let polls = 0; capturedUrl === null && polls < 100; polls += 1) {
    capturedUrl = await takeSsoCallback();
    if (capturedUrl === null) await sleep(100);
  }
  if (capturedUrl === null) throw new Error('The host never captured the browser return.');
  return {
    attempt,
    authorizationUrl,
    browserReturnUrl: browser.returnUrl,
    landingPage: browser.page,
    capturedUrl,
    capturedAgain: await takeSsoCallback(),
  };
}

export interface CompletedSignIn {
  tokens: TokenSet;
  identity: VerifiedIdentity;
}

/** Sign-in steps 5–8: check the return, exchange, verify, vault, pilot store. */
export async function completeSignIn(captured: CapturedReturn): Promise<CompletedSignIn> {
  const parsed = parseSignInReturn(captured.capturedUrl);
  if (parsed.kind !== 'success') throw new Error(parsed.message);
  const attempt = loadPkceAttempt();
  if (!attempt || !statesMatch(attempt.state, parsed.state)) throw new Error('The sign-in return does not match the attempt.');
  const metadata = await fetchSsoMetadata();
  const config = loadSsoConfig();
  const tokens = await exchangeAuthorizationCode(metadata, config.clientId, config.redirectUri, parsed.code, attempt);
  const identity = await verifyAccessToken(tokens.accessToken, metadata);
  await saveEveRefreshToken({ characterId: identity.characterId, refreshToken: tokens.refreshToken });
  addPilot({ characterId: identity.characterId, characterName: identity.characterName, scopes: identity.scopes });
  clearPkceAttempt();
  return { tokens, identity };
}

export async function signInPilot(): Promise<CompletedSignIn> {
  return completeSignIn(await captureSignInReturn());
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

// The sign-in road of a pilot: the loopback listener, CCP's page in the
// system browser, polling the host for the browser's return, then the host's
// code exchange (which checks the token and stores it in the vault) and the
// pilot store. Progress and failures go to the connection activity that
// SETTINGS shows.
import {
  exchangeEveAuthorizationCode,
  fetchEveAuthorizationEndpoint,
  openExternalUrl,
  startSsoCallbackListener,
  stopSsoCallbackListener,
  takeSsoCallback,
} from '../host/commands';
import { notePilotAccess } from './pilotAccess';
import { addPilot } from './pilotStore';
import {
  buildAuthorizationUrl,
  clearPkceAttempt,
  createPkceAttempt,
  loadPkceAttempt,
  parseSignInReturn,
  PKCE_STORAGE_KEY,
  savePkceAttempt,
  statesMatch,
} from './sso';
import { REDIRECT_URI, type SsoConfig } from './ssoConfig';
import { readStoredText } from '../storage/storage';
import { connectedSentence } from './credentialWording';
import { getConnectionActivity, updateConnectionActivity } from './connectionActivity';
import { errorSentence, withNextStep } from '../errorSentence';

export const TRY_CONNECT_AGAIN = 'Press CONNECT EVE CHARACTER to try again.';
export const PORT_HELD_MESSAGE =
  'Could not open secure CCP sign-in. Another program is using the sign-in port 8765: close it, then press CONNECT EVE CHARACTER again.';
export const SIGN_IN_WAITING = 'CCP sign-in opened in your browser. ORVELLA is waiting securely for its local return.';
export const SIGN_IN_TIMED_OUT =
  'CCP sign-in timed out: no return from your browser arrived within 5 minutes. Press CONNECT EVE CHARACTER to try again.';

const reportFailure = (message: string) => updateConnectionActivity({ message, tone: 'error' });

/** Frees the port after an attempt that cannot receive its return any more. */
async function abandonAttempt(): Promise<void> {
  clearPkceAttempt();
  try {
    await stopSsoCallbackListener();
  } catch {
    // The next attempt's start takes the port over anyway.
  }
}

async function giveUpWaiting(): Promise<void> {
  await abandonAttempt();
  if (!getConnectionActivity().busy) reportFailure(SIGN_IN_TIMED_OUT);
}

/** Opens CCP's sign-in page and starts waiting for the browser's return. */
export async function startCharacterSignIn(config: SsoConfig): Promise<void> {
  if (getConnectionActivity().busy) return;
  if (config.clientId.trim() === '') {
    reportFailure('Add your public CCP application client ID first.');
    return;
  }
  if (config.redirectUri !== REDIRECT_URI) {
    reportFailure('Use the registered ORVELLA redirect URI: http://localhost:8765/callback.');
    return;
  }
  updateConnectionActivity({ busy: true, message: 'Preparing secure CCP sign-in…' });
  let listening = false;
  try {
    // The port is taken only once the page to open is known, so a failed preparation holds nothing.
    const attempt = await createPkceAttempt();
    let authorizationEndpoint: string;
    try {
      authorizationEndpoint = await fetchEveAuthorizationEndpoint();
    } catch (error) {
      // The host's sentence says what was wrong with CCP's sign-in server.
      throw new Error(errorSentence(error, 'Could not open secure CCP sign-in.', 'show'));
    }
    const authorizationUrl = buildAuthorizationUrl(authorizationEndpoint, config, attempt);
    // A new start replaces the listener of an earlier attempt that still waits; its polling goes too.
    stopSignInPolling();
    try {
      await startSsoCallbackListener();
    } catch {
      updateConnectionActivity({ busy: false, message: PORT_HELD_MESSAGE, tone: 'error' });
      return;
    }
    listening = true;
    savePkceAttempt(attempt);
    await openExternalUrl(authorizationUrl);
    pollForSignInReturn(
      (url) => void completeCharacterSignIn(url, config),
      () => void giveUpWaiting(),
    );
    updateConnectionActivity({
      busy: false,
      message: SIGN_IN_WAITING,
    });
  } catch (error) {
    if (listening) await abandonAttempt();
    updateConnectionActivity({
      busy: false,
      message: withNextStep(errorSentence(error, 'Could not open secure CCP sign-in.'), TRY_CONNECT_AGAIN),
      tone: 'error',
    });
  }
}

/** Checks a captured return against the stored attempt and connects the pilot it names. */
export async function completeCharacterSignIn(url: string, config: SsoConfig): Promise<void> {
  const parsed = parseSignInReturn(url);
  if (parsed.kind === 'error') {
    reportFailure(withNextStep(parsed.message, TRY_CONNECT_AGAIN));
    return;
  }
  if (readStoredText(PKCE_STORAGE_KEY, 'session') === undefined) {
    reportFailure('No matching sign-in attempt was found. Start the connection again from ORVELLA.');
    return;
  }
  const attempt = loadPkceAttempt();
  if (!attempt) {
    reportFailure('The saved sign-in session is invalid. Start the connection again.');
    return;
  }
  if (!statesMatch(attempt.state, parsed.state)) {
    // The stored attempt stays: the genuine return may still arrive.
    reportFailure(withNextStep('Sign-in return rejected because its security state did not match.', TRY_CONNECT_AGAIN));
    return;
  }

  updateConnectionActivity({ busy: true, message: 'Verifying CCP response…' });
  try {
    // The host answers only once the refresh token is safely in the vault, so
    // the pilot is listed only then.
    const identity = await exchangeEveAuthorizationCode(parsed.code, attempt.verifier, config.clientId);
    addPilot({ characterId: identity.characterId, characterName: identity.characterName, scopes: identity.scopes });
    // The token was just issued and verified: the pilot's connection is live.
    notePilotAccess(identity.characterId, 'live');
    clearPkceAttempt();
    updateConnectionActivity({
      busy: false,
      selectedCharacterId: identity.characterId,
      message: connectedSentence(identity.characterName),
    });
  } catch (error) {
    updateConnectionActivity({
      busy: false,
      // The host's sentences (CCP's answer, the token's check, the keyring) are shown as they are.
      message: withNextStep(errorSentence(error, 'The secure connection could not be completed.', 'show'), TRY_CONNECT_AGAIN),
      tone: 'error',
    });
  }
}

// --- Waiting for the browser's return -----------------------------------------

export const SIGN_IN_POLL_INTERVAL_MS = 500;
export const SIGN_IN_POLL_LIMIT_MS = 300_000;

let stopCurrent: (() => void) | null = null;

/**
 * Asks the host for a captured browser return every 500 ms for at most 300 seconds, then calls
 * `onGiveUp`. The host holds one return slot, so a newer attempt's polling replaces the older one.
 */
export function pollForSignInReturn(onReturn: (url: string) => void, onGiveUp: () => void = () => undefined): void {
  stopSignInPolling();
  const startedAt = Date.now();
  let taking = false;
  let stopped = false;

  const stop = () => {
    stopped = true;
    globalThis.clearInterval(timer);
    if (stopCurrent === stop) stopCurrent = null;
  };

  const tick = async () => {
    if (Date.now() - startedAt >= SIGN_IN_POLL_LIMIT_MS) {
      stop();
      onGiveUp();
      return;
    }
    if (taking) return; // the previous take is still on its way back
    taking = true;
    try {
      const url = await takeSsoCallback();
      if (!stopped && url) {
        stop();
        onReturn(url);
      }
    } catch {
      // A failed poll is retried on the next tick.
    } finally {
      taking = false;
    }
  };

  const timer = globalThis.setInterval(() => void tick(), SIGN_IN_POLL_INTERVAL_MS);
  stopCurrent = stop;
}

export function stopSignInPolling(): void {
  stopCurrent?.();
}

export function isPollingForSignInReturn(): boolean {
  return stopCurrent !== null;
}

// A pilot's tokens live in the host. Before a loader reads the pilot's data it
// asks the host to hold an access token of the pilot (one refresh grant when
// the one it holds runs out; the host runs a pilot's grants one at a time);
// the host answers with who the pilot is, never with a token. How it went is
// noted per pilot: a pilot whose refresh token CCP refused ("lapsed") is not
// asked for again until the player signs in anew.
import { disconnectEvePilot, refreshEveAccess, type PilotAccess } from '../host/commands';
import { isPilotAccessLapsed, notePilotAccess } from './pilotAccess';
import { REFRESH_REFUSED_MESSAGE } from './sso';
import { loadSsoConfig } from './ssoConfig';

const MISSING_CLIENT_ID = 'Add the public CCP Client ID in Settings before loading live EVE data.';

/**
 * Resolves once the host holds a usable access token of the pilot. Fails with
 * the host's bare sentence (the lapsed sign-in's among them) or an error.
 */
export async function ensureCharacterAccess(characterId: string): Promise<PilotAccess> {
  // CCP refused this pilot's token: asking again cannot help until the player signs in anew.
  if (isPilotAccessLapsed(characterId)) throw new Error(REFRESH_REFUSED_MESSAGE);
  const config = loadSsoConfig();
  if (config.clientId.trim() === '') throw new Error(MISSING_CLIENT_ID);
  try {
    const access = await refreshEveAccess(characterId, config.clientId);
    notePilotAccess(characterId, 'live');
    return access;
  } catch (error) {
    notePilotAccess(characterId, error === REFRESH_REFUSED_MESSAGE ? 'lapsed' : 'failed');
    throw error;
  }
}

/**
 * Has the host revoke the pilot's refresh token at CCP and take it out of the
 * keyring, after any grant of that pilot still running. Resolves with whether
 * CCP accepted the revocation; fails with the host's bare sentence when the
 * keyring kept the token.
 */
export async function disconnectCharacterAccess(characterId: string): Promise<boolean> {
  const { revoked } = await disconnectEvePilot(characterId, loadSsoConfig().clientId.trim());
  return revoked;
}

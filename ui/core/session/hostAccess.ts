// The one way a loader obtains an access token: a refresh grant from the
// pilot's stored refresh token. CCP rotates refresh tokens, so the requests of
// one pilot run one after another: each grant starts from the token the
// previous one stored, and two grants never spend the same token.
import { loadEveRefreshToken, removeEveRefreshToken, saveEveRefreshToken } from '../host/commands';
import { isPilotAccessLapsed, notePilotAccess } from './pilotAccess';
import { fetchSsoMetadata, REFRESH_REFUSED_MESSAGE, RefreshTokenRefused, refreshTokenGrant } from './sso';
import { loadSsoConfig } from './ssoConfig';

const MISSING_CLIENT_ID = 'Add the public CCP Client ID in Settings before loading live EVE data.';
const NO_CONNECTION = 'No protected EVE connection was found. Connect the character again in Settings.';

// Tails of the per-pilot chains. They settle with nothing, so no access token
// outlives the call that asked for it.
const pilotQueues = new Map<string, Promise<void>>();

async function requestAccessToken(characterId: string): Promise<string> {
  // CCP refused this pilot's token: asking again cannot help until the player signs in anew.
  if (isPilotAccessLapsed(characterId)) throw new Error(REFRESH_REFUSED_MESSAGE);
  try {
    const accessToken = await grantAccessToken(characterId);
    notePilotAccess(characterId, 'live');
    return accessToken;
  } catch (error) {
    notePilotAccess(characterId, error instanceof RefreshTokenRefused ? 'lapsed' : 'failed');
    throw error;
  }
}

async function grantAccessToken(characterId: string): Promise<string> {
  const config = loadSsoConfig();
  if (config.clientId.trim() === '') throw new Error(MISSING_CLIENT_ID);
  const refreshToken = await loadEveRefreshToken(characterId);
  if (typeof refreshToken !== 'string' || refreshToken === '') throw NO_CONNECTION;
  const metadata = await fetchSsoMetadata();
  const tokens = await refreshTokenGrant(metadata, config.clientId, refreshToken);
  // The rotated token must be safe in the vault before the access token is used.
  await saveEveRefreshToken({ characterId, refreshToken: tokens.refreshToken });
  return tokens.accessToken;
}

function enqueueForPilot<T>(characterId: string, task: () => Promise<T>): Promise<T> {
  const previous = pilotQueues.get(characterId) ?? Promise.resolve();
  const request = previous.then(task);
  const tail = request.then(
    () => undefined,
    () => undefined,
  );
  pilotQueues.set(characterId, tail);
  void tail.then(() => {
    if (pilotQueues.get(characterId) === tail) pilotQueues.delete(characterId);
  });
  return request;
}

export function getCharacterAccessToken(characterId: string): Promise<string> {
  return enqueueForPilot(characterId, () => requestAccessToken(characterId));
}

/**
 * Deletes the pilot's refresh token from the vault after any token request of
 * that pilot still running: a refresh that finished later would otherwise
 * store a working token again for a pilot who was just disconnected.
 * Resolves with the token it removed (null when it could not be read first),
 * so the caller can ask CCP to revoke it. Fails with the host's bare sentence.
 */
export function removeCharacterCredential(characterId: string): Promise<string | null> {
  return enqueueForPilot(characterId, async () => {
    let removed: string | null = null;
    try {
      const stored = await loadEveRefreshToken(characterId);
      if (typeof stored === 'string' && stored !== '') removed = stored;
    } catch {
      // Nothing readable to revoke; the removal still goes ahead.
    }
    await removeEveRefreshToken(characterId);
    return removed;
  });
}

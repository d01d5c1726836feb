import { clearCharacterEsiCache } from '../../core/esi/esiCache';
import { removeCharacterCredential } from '../../core/session/accessToken';
import { listPilots, removePilot } from '../../core/session/pilotStore';
import { fetchSsoMetadata, revokeRefreshToken } from '../../core/session/sso';
import { loadSsoConfig } from '../../core/session/ssoConfig';
import { connectedSentence, CREDENTIAL_RETRY_SENTENCE } from '../../core/session/credentialWording';
import { getConnectionActivity, updateConnectionActivity } from '../../core/session/connectionActivity';
import { errorSentence } from '../../core/errorSentence';

export const REVOKE_FAILED_SENTENCE =
  'CCP could not be asked to revoke that sign-in; you can withdraw ORVELLA’s access on CCP’s website under third-party applications.';

/** Asks CCP to forget the token as well. Best effort: true when CCP accepted. */
async function revokeAtCcp(refreshToken: string | null): Promise<boolean> {
  if (refreshToken === null) return false;
  try {
    const metadata = await fetchSsoMetadata();
    await revokeRefreshToken(metadata, loadSsoConfig().clientId, refreshToken);
    return true;
  } catch {
    return false;
  }
}

/**
 * Removes the vault entry first; only then the pilot's cached data and the pilot itself. The
 * refresh token is then revoked at CCP; a failure there never undoes the local removal.
 */
export async function disconnectCharacter(characterId: string): Promise<void> {
  if (getConnectionActivity().busy) return;
  updateConnectionActivity({ busy: true, message: 'Disconnecting…' });
  let removedToken: string | null;
  try {
    removedToken = await removeCharacterCredential(characterId);
  } catch {
    updateConnectionActivity({
      busy: false,
      message: `ORVELLA could not remove the protected credential. Nothing was disconnected. ${CREDENTIAL_RETRY_SENTENCE}`,
      tone: 'error',
    });
    return;
  }
  let leftAfterRemoval: string;
  try {
    await clearCharacterEsiCache(characterId);
    removePilot(characterId);
    const [first] = listPilots();
    updateConnectionActivity({ selectedCharacterId: first?.characterId ?? null });
    leftAfterRemoval = first
      ? connectedSentence(first.characterName)
      : 'Character disconnected. Its protected EVE credential was removed from this device.';
  } catch (error) {
    updateConnectionActivity({
      busy: false,
      message: errorSentence(error, 'The character could not be disconnected.'),
      tone: 'error',
    });
    return;
  }
  const revoked = await revokeAtCcp(removedToken);
  removedToken = null;
  updateConnectionActivity(
    revoked
      ? { busy: false, message: leftAfterRemoval }
      : { busy: false, message: `${leftAfterRemoval} ${REVOKE_FAILED_SENTENCE}`, tone: 'error' },
  );
}

import { clearCharacterEsiCache } from '../../core/esi/esiCache';
import { disconnectCharacterAccess } from '../../core/session/hostAccess';
import { listPilots, removePilot } from '../../core/session/pilotStore';
import { connectedSentence, CREDENTIAL_RETRY_SENTENCE } from '../../core/session/credentialWording';
import { getConnectionActivity, updateConnectionActivity } from '../../core/session/connectionActivity';
import { errorSentence } from '../../core/errorSentence';

export const REVOKE_FAILED_SENTENCE =
  'CCP could not be asked to revoke that sign-in; you can withdraw ORVELLA’s access on CCP’s website under third-party applications.';

/**
 * The host revokes the refresh token at CCP and removes it from the keyring;
 * only then go the pilot's cached data and the pilot itself. A revocation CCP
 * did not accept never keeps the pilot connected: it is only said.
 */
export async function disconnectCharacter(characterId: string): Promise<void> {
  if (getConnectionActivity().busy) return;
  updateConnectionActivity({ busy: true, message: 'Disconnecting…' });
  let revoked: boolean;
  try {
    revoked = await disconnectCharacterAccess(characterId);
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
  updateConnectionActivity(
    revoked
      ? { busy: false, message: leftAfterRemoval }
      : { busy: false, message: `${leftAfterRemoval} ${REVOKE_FAILED_SENTENCE}`, tone: 'error' },
  );
}

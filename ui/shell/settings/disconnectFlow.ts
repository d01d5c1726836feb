import { clearCharacterEsiCache } from '../../core/esi/esiCache';
import { removeCharacterCredential } from '../../core/session/accessToken';
import { listPilots, removePilot } from '../../core/session/pilotStore';
import { connectedSentence } from '../credentialStoreWording';
import { getConnectionActivity, updateConnectionActivity } from './connectionActivity';
import { messageOf } from './errorMessage';

/** Removes the vault entry first; only then the pilot's cached data and the pilot itself. */
export async function disconnectCharacter(characterId: string): Promise<void> {
  if (getConnectionActivity().busy) return;
  updateConnectionActivity({ busy: true });
  try {
    await removeCharacterCredential(characterId);
  } catch {
    updateConnectionActivity({
      busy: false,
      message: 'ORVELLA could not remove the protected credential. Nothing was disconnected.',
    });
    return;
  }
  try {
    await clearCharacterEsiCache(characterId);
    removePilot(characterId);
    const [first] = listPilots();
    updateConnectionActivity({
      busy: false,
      selectedCharacterId: first?.characterId ?? null,
      message: first
        ? connectedSentence(first.characterName)
        : 'Character disconnected. Its protected EVE credential was removed from this device.',
    });
  } catch (error) {
    updateConnectionActivity({ busy: false, message: messageOf(error, 'The character could not be disconnected.') });
  }
}

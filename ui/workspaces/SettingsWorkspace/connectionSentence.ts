// The panel's one line about the selected pilot. A pilot whose stored sign-in
// CCP refused is not called connected, whatever the line said before.
import type { PilotAccess } from '../../core/session/pilotAccess';
import type { PilotConnection } from '../../core/session/pilotStore';
import { connectedSentence } from '../../core/session/credentialWording';

export function lapsedSentence(characterName: string): string {
  return `CCP no longer accepts the stored sign-in of ${characterName}. Sign in again and choose ${characterName} on CCP’s page to reconnect.`;
}

export function connectionSentence(pilot: PilotConnection | undefined, access: PilotAccess | undefined): string {
  if (!pilot) return 'No character connected.';
  return access === 'lapsed' ? lapsedSentence(pilot.characterName) : connectedSentence(pilot.characterName);
}

/**
 * The status line: the last message of this run, or the pilot's sentence.
 * A "Connected as" line written before the sign-in lapsed no longer holds.
 */
export function statusLine(
  message: string | null,
  pilot: PilotConnection | undefined,
  access: PilotAccess | undefined,
): string {
  const sentence = connectionSentence(pilot, access);
  if (message === null) return sentence;
  if (pilot && access === 'lapsed' && message === connectedSentence(pilot.characterName)) return sentence;
  return message;
}

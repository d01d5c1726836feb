// What the frame says about the active pilot's link to CCP. A pilot whose
// stored sign-in CCP refused is still listed, but is not connected: the dot
// turns amber and the footer says so, in step with SETTINGS.
import type { PilotAccess } from '../../core/session/pilotAccess';

export type PilotLink = 'connected' | 'lapsed' | 'local';

export function pilotLink(hasActivePilot: boolean, access: PilotAccess | undefined): PilotLink {
  if (!hasActivePilot) return 'local';
  return access === 'lapsed' ? 'lapsed' : 'connected';
}

export const PILOT_LINK_WORDS: Record<PilotLink, string> = {
  connected: 'EVE CONNECTED',
  lapsed: 'EVE SIGN-IN LAPSED',
  local: 'LOCAL MODE',
};

import type { PilotLink } from './pilotLink';

interface PilotStatusDotProps {
  link: PilotLink;
}

/** Green while the active pilot is connected; amber in local mode or when the sign-in lapsed. */
export function PilotStatusDot({ link }: PilotStatusDotProps) {
  return <span className={link === 'connected' ? 'pulse connected' : 'pulse'} aria-hidden="true" />;
}

interface PilotStatusDotProps {
  connected: boolean;
}

/** Green while a pilot is active, amber in local mode. */
export function PilotStatusDot({ connected }: PilotStatusDotProps) {
  return <span className={connected ? 'pulse connected' : 'pulse'} aria-hidden="true" />;
}

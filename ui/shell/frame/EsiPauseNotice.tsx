// While ESI's error limit holds every ESI request back, the frame says so with
// the time left; workspaces meanwhile show what they have stored, as CACHED DATA.
import { useEffect, useState } from 'react';
import { errorLimitNotice, esiPausedUntil, onEsiPause } from '../../core/esi/esiPause';

export function EsiPauseNotice() {
  const [now, setNow] = useState(() => Date.now());
  const [until, setUntil] = useState(() => esiPausedUntil());

  useEffect(() => onEsiPause(() => {
    setNow(Date.now());
    setUntil(esiPausedUntil());
  }), []);

  useEffect(() => {
    if (until === null) return undefined;
    const tick = window.setInterval(() => {
      const current = Date.now();
      setNow(current);
      if (current >= until) setUntil(esiPausedUntil(current));
    }, 1000);
    return () => window.clearInterval(tick);
  }, [until]);

  if (until === null || now >= until) return null;
  return (
    <p className="esi-pause-notice" role="status">
      {errorLimitNotice(until, now)}
    </p>
  );
}

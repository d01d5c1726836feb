import { useEffect, useState } from 'react';
import { getActivePilot, listPilots, PILOT_CHANGE_EVENT, type PilotConnection } from '../../core/session/pilotStore';

export interface PilotConnections {
  pilots: PilotConnection[];
  activePilot: PilotConnection | null;
}

function readConnections(): PilotConnections {
  try {
    return { pilots: listPilots(), activePilot: getActivePilot() ?? null };
  } catch {
    // An unreadable store means local mode, never a broken frame.
    return { pilots: [], activePilot: null };
  }
}

/** The pilot list and active pilot, re-read whenever the store announces a change. */
export function usePilotConnections(): PilotConnections {
  const [connections, setConnections] = useState(readConnections);
  useEffect(() => {
    const reread = () => setConnections(readConnections());
    window.addEventListener(PILOT_CHANGE_EVENT, reread);
    // A change may have landed between the first render and this subscription.
    reread();
    return () => window.removeEventListener(PILOT_CHANGE_EVENT, reread);
  }, []);
  return connections;
}

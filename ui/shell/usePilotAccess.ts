import { useEffect, useState } from 'react';
import { getPilotAccess, PILOT_ACCESS_EVENT, type PilotAccess } from '../core/session/pilotAccess';

/** A reader of each pilot's access state that re-renders whenever it changes. */
export function usePilotAccess(): (characterId: string) => PilotAccess | undefined {
  const [, setVersion] = useState(0);
  useEffect(() => {
    const changed = () => setVersion((version) => version + 1);
    window.addEventListener(PILOT_ACCESS_EVENT, changed);
    return () => window.removeEventListener(PILOT_ACCESS_EVENT, changed);
  }, []);
  return (characterId) => {
    try {
      return getPilotAccess(characterId);
    } catch {
      return undefined;
    }
  };
}

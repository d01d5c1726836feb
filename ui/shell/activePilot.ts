import { useState } from 'react';
import { getActivePilot, type PilotConnection } from '../core/session/pilotStore';

/** The active pilot, or null when none is connected or the store cannot be read. */
export function readActivePilotSafely(): PilotConnection | null {
  try {
    return getActivePilot() ?? null;
  } catch {
    return null;
  }
}

/** Read once when the view opens: the shell rebuilds workspaces whenever the active pilot changes. */
export function useActivePilotOnce(): PilotConnection | null {
  return useState(readActivePilotSafely)[0];
}

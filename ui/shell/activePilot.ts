import { useState } from 'react';
import { readActivePilot, type PilotConnection } from '../core/session/pilotStore';

/** Read once when the view opens: the shell rebuilds workspaces whenever the active pilot changes. */
export function useActivePilotOnce(): PilotConnection | null {
  return useState(readActivePilot)[0];
}

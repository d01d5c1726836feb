import { listPilots, readActivePilot } from '../../core/session/pilotStore';

// The shell rebuilds the open workspace whenever the active pilot changes. Such a rebuild
// continues the player's visit to SETTINGS; only a real opening starts the panel afresh.
// A panel that closes while the active pilot differs from the one it opened with was
// closed by such a rebuild: either another pilot was chosen elsewhere, or the pilot it
// opened with was disconnected (then the status line still reports the disconnect).

export type PanelRebuild = 'none' | 'switched' | 'removed';

let pending: PanelRebuild = 'none';

export function activePilotIdNow(): string | null {
  return readActivePilot()?.characterId ?? null;
}

export function notePanelClosed(activePilotIdAtOpen: string | null): void {
  if (activePilotIdNow() === activePilotIdAtOpen) {
    pending = 'none';
    return;
  }
  const stillStored = activePilotIdAtOpen !== null && listPilots().some((pilot) => pilot.characterId === activePilotIdAtOpen);
  pending = activePilotIdAtOpen === null || stillStored ? 'switched' : 'removed';
}

/** Why the panel that replaces one closed by a rebuild is built, once; 'none' for a real opening. */
export function takePanelRebuild(): PanelRebuild {
  const rebuild = pending;
  pending = 'none';
  return rebuild;
}

import { readActivePilot } from '../../core/session/pilotStore';

// The shell rebuilds the open workspace whenever the active pilot changes. Such a rebuild
// continues the player's visit to SETTINGS; only a real opening starts the panel afresh.
// A panel that closes while the active pilot differs from the one it opened with was
// closed by such a rebuild.

let rebuildPending = false;

export function activePilotIdNow(): string | null {
  return readActivePilot()?.characterId ?? null;
}

export function notePanelClosed(activePilotIdAtOpen: string | null): void {
  rebuildPending = activePilotIdNow() !== activePilotIdAtOpen;
}

/** True once for the panel that replaces one closed by a rebuild. */
export function takePanelRebuild(): boolean {
  const rebuild = rebuildPending;
  rebuildPending = false;
  return rebuild;
}

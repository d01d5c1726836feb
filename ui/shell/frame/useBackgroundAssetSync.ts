import { useEffect } from 'react';
import { refreshAssetSnapshot } from '../../core/esi/characterSync';

export const BACKGROUND_SYNC_INTERVAL_MS = 300_000;

function refreshQuietly(characterId: string): void {
  // The workspaces show whatever the sync leaves behind; its failures are not the shell's to report.
  try {
    void Promise.resolve(refreshAssetSnapshot(characterId)).catch(() => undefined);
  } catch {
    /* the next tick tries again */
  }
}

/** Keeps the active pilot's asset snapshot warm: at once, then every 300 seconds. */
export function useBackgroundAssetSync(characterId: string | null): void {
  useEffect(() => {
    if (!characterId) return undefined;
    refreshQuietly(characterId);
    const timer = window.setInterval(() => refreshQuietly(characterId), BACKGROUND_SYNC_INTERVAL_MS);
    return () => window.clearInterval(timer);
  }, [characterId]);
}

// What the character connection panel shows and is doing. Kept outside the panel: a sign-in
// that finishes while the player is elsewhere still lands, and the shell rebuilds SETTINGS
// whenever the active pilot changes, which must not wipe the panel's message or selection.

export interface ConnectionActivity {
  busy: boolean;
  /** null until something has been reported in this run. */
  message: string | null;
  /** A failure is shown as an alert; everything else as calm status. */
  tone: 'status' | 'error';
  /** The pilot chosen in the panel's drop-down; null means the first stored pilot. */
  selectedCharacterId: string | null;
}

const IDLE: ConnectionActivity = { busy: false, message: null, tone: 'status', selectedCharacterId: null };

let current: ConnectionActivity = IDLE;
const listeners = new Set<() => void>();

export function getConnectionActivity(): ConnectionActivity {
  return current;
}

/** A new message is calm status unless the change says otherwise. */
export function updateConnectionActivity(change: Partial<ConnectionActivity>): void {
  const tone = change.tone ?? (change.message !== undefined ? 'status' : current.tone);
  current = { ...current, ...change, tone };
  listeners.forEach((listener) => listener());
}

export function subscribeConnectionActivity(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Test hook: back to a fresh run. */
export function resetConnectionActivity(): void {
  current = IDLE;
  listeners.forEach((listener) => listener());
}

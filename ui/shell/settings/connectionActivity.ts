// What the character connection is doing right now. Kept outside the panel so a sign-in that
// finishes while the player is on another section still lands, and its message is there when
// SETTINGS opens again.

export interface ConnectionActivity {
  busy: boolean;
  /** null until something has been reported in this run. */
  message: string | null;
  /** Bumped whenever a flow wants the panel to select `selectCharacterId` (null: the first pilot). */
  selectionSerial: number;
  selectCharacterId: string | null;
}

const IDLE: ConnectionActivity = { busy: false, message: null, selectionSerial: 0, selectCharacterId: null };

let current: ConnectionActivity = IDLE;
const listeners = new Set<() => void>();

export function getConnectionActivity(): ConnectionActivity {
  return current;
}

export function updateConnectionActivity(change: Partial<Omit<ConnectionActivity, 'selectionSerial'>>): void {
  current = { ...current, ...change };
  listeners.forEach((listener) => listener());
}

export function requestPilotSelection(characterId: string | null): void {
  current = { ...current, selectCharacterId: characterId, selectionSerial: current.selectionSerial + 1 };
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

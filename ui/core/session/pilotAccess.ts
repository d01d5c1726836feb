// Whether each pilot's stored sign-in still works, as the last access-token
// request found it. A pilot whose refresh token CCP refused ("lapsed") stays
// listed but is not asked for again until the player signs in anew; the
// connection chip says "LIVE DATA" only after a request that succeeded.
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';

export const PILOT_ACCESS_KEY = 'orvella.pilot-access.v1';
export const PILOT_ACCESS_EVENT = 'orvella:pilot-access-changed';

/** `live`: the last request succeeded; `failed`: it failed for another reason; `lapsed`: CCP refused the token. */
export type PilotAccess = 'live' | 'failed' | 'lapsed';

const STATES: readonly PilotAccess[] = ['live', 'failed', 'lapsed'];

// What a refused write could not store: it still holds for this run, so a full
// store never brings the retries back.
let unsaved: Record<string, PilotAccess> | null = null;

function readAll(): Record<string, PilotAccess> {
  if (unsaved) return unsaved;
  const stored = readStoredJson(PILOT_ACCESS_KEY);
  const all: Record<string, PilotAccess> = {};
  if (isPlainObject(stored)) {
    for (const [id, value] of Object.entries(stored)) {
      if (STATES.includes(value as PilotAccess)) all[id] = value as PilotAccess;
    }
  }
  return all;
}

function writeAll(all: Record<string, PilotAccess>): void {
  try {
    writeStoredJson(PILOT_ACCESS_KEY, all);
    unsaved = null;
  } catch {
    unsaved = all;
  }
  if (typeof window !== 'undefined' && typeof window.dispatchEvent === 'function') {
    window.dispatchEvent(new Event(PILOT_ACCESS_EVENT));
  }
}

/** Unknown until a request for the pilot has finished. */
export function getPilotAccess(characterId: string): PilotAccess | undefined {
  return readAll()[characterId];
}

export function isPilotAccessLapsed(characterId: string): boolean {
  return getPilotAccess(characterId) === 'lapsed';
}

export function notePilotAccess(characterId: string, access: PilotAccess): void {
  const all = readAll();
  if (all[characterId] === access) return;
  writeAll({ ...all, [characterId]: access });
}

export function forgetPilotAccess(characterId: string): void {
  const all = readAll();
  if (!(characterId in all)) return;
  const { [characterId]: _gone, ...rest } = all;
  writeAll(rest);
}

/** Test hook: forget what this run could not store. */
export function resetPilotAccessMemory(): void {
  unsaved = null;
}

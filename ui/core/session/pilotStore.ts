// Connected pilots (public identity only) and which one is active. Refresh
// tokens live in the host's vault, keyed by the same character ID.
import { isPlainObject, readStoredJson, removeStored, writeStoredJson } from '../storage/storage';
import { forgetPilotAccess } from './pilotAccess';

export const PILOT_STORE_KEY = 'orvella.eve-connection.v1';
export const PILOT_CHANGE_EVENT = 'orvella:eve-connection-changed';

export interface PilotConnection {
  characterId: string;
  characterName: string;
  scopes: string[];
}

export interface PilotConnectionStore {
  activeCharacterId: string;
  characters: PilotConnection[];
}

const CHARACTER_ID = /^\d+$/;

export function isCharacterId(value: unknown): value is string {
  return typeof value === 'string' && CHARACTER_ID.test(value);
}

// A stored pilot keys vault accounts and cache prefixes, so an entry without a
// decimal ID is dropped; a wrong name or scope list is repaired rather than
// allowed to break the views that read it.
function readPilot(value: unknown): PilotConnection | undefined {
  if (!isPlainObject(value) || !isCharacterId(value.characterId)) return undefined;
  const nameOk = typeof value.characterName === 'string';
  const scopesOk = Array.isArray(value.scopes) && value.scopes.every((scope) => typeof scope === 'string');
  if (nameOk && scopesOk) return value as unknown as PilotConnection;
  return {
    ...(value as object),
    characterId: value.characterId,
    characterName: nameOk ? (value.characterName as string) : '',
    scopes: Array.isArray(value.scopes) ? value.scopes.filter((scope): scope is string => typeof scope === 'string') : [],
  };
}

export function readPilotStore(): PilotConnectionStore | undefined {
  const parsed = readStoredJson(PILOT_STORE_KEY);
  if (!isPlainObject(parsed)) return undefined;
  if ('characters' in parsed) {
    const listed: unknown = parsed.characters;
    if (!Array.isArray(listed)) return undefined;
    const characters = listed.map(readPilot);
    const activeOk = typeof parsed.activeCharacterId === 'string';
    if (activeOk && characters.every((pilot, index) => pilot === listed[index])) {
      return parsed as unknown as PilotConnectionStore;
    }
    return {
      ...parsed,
      activeCharacterId: activeOk ? (parsed.activeCharacterId as string) : '',
      characters: characters.filter((pilot): pilot is PilotConnection => pilot !== undefined),
    };
  }
  // Older builds stored a single pilot object.
  const legacy = readPilot(parsed);
  if (!legacy) return undefined;
  return { activeCharacterId: legacy.characterId, characters: [legacy] };
}

export function listPilots(): PilotConnection[] {
  return readPilotStore()?.characters ?? [];
}

export function getActivePilot(): PilotConnection | undefined {
  const store = readPilotStore();
  if (!store) return undefined;
  return store.characters.find((pilot) => pilot.characterId === store.activeCharacterId);
}

/** The active pilot, or null when none is connected (an unreadable store counts as none). */
export function readActivePilot(): PilotConnection | null {
  return getActivePilot() ?? null;
}

function announceChange(): void {
  if (typeof window !== 'undefined' && typeof window.dispatchEvent === 'function') {
    window.dispatchEvent(new Event(PILOT_CHANGE_EVENT));
  }
}

function writeStore(store: PilotConnectionStore): void {
  writeStoredJson(PILOT_STORE_KEY, store);
  announceChange();
}

// A pilot added (a new sign-in) or removed starts without the access state of an earlier connection.
export function addPilot(pilot: PilotConnection): void {
  const others = listPilots().filter((listed) => listed.characterId !== pilot.characterId);
  writeStore({ activeCharacterId: pilot.characterId, characters: [...others, pilot] });
  forgetPilotAccess(pilot.characterId);
}

export function setActivePilot(characterId: string): void {
  const store = readPilotStore();
  if (!store || !store.characters.some((pilot) => pilot.characterId === characterId)) return;
  writeStore({ ...store, activeCharacterId: characterId });
}

export function removePilot(characterId: string): void {
  const store = readPilotStore();
  if (!store) return;
  const remaining = store.characters.filter((pilot) => pilot.characterId !== characterId);
  forgetPilotAccess(characterId);
  if (remaining.length === 0) {
    removeStored(PILOT_STORE_KEY);
    announceChange();
    return;
  }
  writeStore({ ...store, activeCharacterId: remaining[0].characterId, characters: remaining });
}

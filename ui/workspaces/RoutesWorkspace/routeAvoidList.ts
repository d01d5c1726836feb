// The systems ROUTES never routes through (unless one is an end), kept on
// this device as a list of solar system IDs, newest first.
import { readStoredJson, writeStoredJson } from '../../core/storage/storage';
import { findSystemByName, getSystemById, type SolarSystem } from '../../static/systems';

export const ROUTE_AVOID_KEY = 'orvella.route-avoid.v1';
export const AVOID_LIST_LIMIT = 50;

export const AVOID_NOT_SAVED =
  'The avoid list could not be saved on this device. Free local storage and try again; the change holds until ORVELLA closes.';
export const AVOID_UNKNOWN_SYSTEM = 'Enter an exact known-space system name to avoid.';
export const AVOID_LIST_FULL = `The avoid list holds at most ${AVOID_LIST_LIMIT} systems. Remove one before adding another.`;

/**
 * The stored list, read leniently: anything but a JSON list reads as empty;
 * entries that are not IDs of known systems and repeats are dropped, and the
 * list is cut to its limit.
 */
export function loadAvoidList(): SolarSystem[] {
  const stored = readStoredJson(ROUTE_AVOID_KEY);
  if (!Array.isArray(stored)) return [];
  const systems: SolarSystem[] = [];
  const seen = new Set<number>();
  for (const entry of stored) {
    if (typeof entry !== 'number' || !Number.isSafeInteger(entry) || seen.has(entry)) continue;
    const system = getSystemById(entry);
    if (!system) continue;
    seen.add(entry);
    systems.push(system);
    if (systems.length === AVOID_LIST_LIMIT) break;
  }
  return systems;
}

/** Stores the list; a refused write throws an Error carrying a sentence for the user. */
export function saveAvoidList(systems: readonly SolarSystem[]): void {
  try {
    writeStoredJson(
      ROUTE_AVOID_KEY,
      systems.map((system) => system.id),
    );
  } catch {
    throw new Error(AVOID_NOT_SAVED);
  }
}

export type AvoidListChange = { systems: SolarSystem[]; message: null } | { systems: null; message: string };

/** The list with the named system added at the front, or a sentence saying why not. */
export function addToAvoidList(list: readonly SolarSystem[], text: string): AvoidListChange {
  const system = findSystemByName(text);
  if (!system) return { systems: null, message: AVOID_UNKNOWN_SYSTEM };
  if (list.some((entry) => entry.id === system.id)) return { systems: null, message: `${system.name} is already on the avoid list.` };
  if (list.length >= AVOID_LIST_LIMIT) return { systems: null, message: AVOID_LIST_FULL };
  return { systems: [system, ...list], message: null };
}

export function removeFromAvoidList(list: readonly SolarSystem[], systemId: number): SolarSystem[] {
  return list.filter((entry) => entry.id !== systemId);
}

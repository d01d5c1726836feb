// Known-space solar systems from the SDE, with the lookups by ID and name and
// the suggestion search behind every system input field.
import systemsData from './data/systems.json';
import { rankedMatches } from './suggestionRank';

export interface SolarSystem {
  id: number;
  name: string;
  /** Unrounded SDE security status; "lower-security" means below 0.5 on this value. */
  security: number;
  regionId: number;
  /** SDE 2D map position in metres; larger y is drawn higher up. */
  x: number;
  y: number;
}

const systems: readonly SolarSystem[] = Object.freeze(
  systemsData.map(([id, name, security, regionId, x, y]) =>
    Object.freeze({ id, name, security, regionId, x, y }),
  ),
);

const byId = new Map<number, SolarSystem>();
const byLowerName = new Map<string, SolarSystem>();
const lowerNames: string[] = new Array(systems.length);
systems.forEach((system, index) => {
  byId.set(system.id, system);
  const lower = system.name.toLowerCase();
  byLowerName.set(lower, system);
  lowerNames[index] = lower;
});

export function getSystemById(id: number): SolarSystem | undefined {
  return byId.get(id);
}

/** Exact, case-insensitive lookup after trimming; no partial matches. */
export function findSystemByName(text: string): SolarSystem | undefined {
  return byLowerName.get(text.trim().toLowerCase());
}

/**
 * Systems whose name contains the text (trimmed, any case), at most `limit`:
 * the exact name first, then names starting with the text, then the rest,
 * each group in ascending ID order.
 */
export function searchSystems(text: string, limit = 12): SolarSystem[] {
  const needle = text.trim().toLowerCase();
  return rankedMatches(systems.length, (i) => lowerNames[i], needle, limit, (a, b) => a - b).map((i) => systems[i]);
}

/** The whole table in ascending ID order. */
export function allSystems(): readonly SolarSystem[] {
  return systems;
}

// The map's static picture of known space, built once: every system, each
// stargate connection once, and the bounds of all positions.
import { allStargateLinks } from '../../static/stargates';
import { allSystems, type SolarSystem } from '../../static/systems';

export interface MapBounds {
  minX: number;
  maxX: number;
  minY: number;
  maxY: number;
}

export interface MapModel {
  systems: readonly SolarSystem[];
  indexById: ReadonlyMap<number, number>;
  /** Each connection once, as pairs of system indexes [a0, b0, a1, b1, …]. */
  connections: Uint32Array;
  bounds: MapBounds;
}

export function boundsOf(systems: readonly { x: number; y: number }[]): MapBounds {
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (const { x, y } of systems) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  return { minX, maxX, minY, maxY };
}

export function buildMapModel(
  systems: readonly SolarSystem[],
  links: readonly (readonly [number, number])[],
): MapModel {
  const indexById = new Map<number, number>();
  systems.forEach((system, index) => indexById.set(system.id, index));
  const seen = new Set<number>();
  const pairs: number[] = [];
  for (const [from, to] of links) {
    const a = indexById.get(from);
    const b = indexById.get(to);
    if (a === undefined || b === undefined) continue;
    const key = Math.min(a, b) * 65536 + Math.max(a, b);
    if (seen.has(key)) continue;
    seen.add(key);
    pairs.push(a, b);
  }
  return { systems, indexById, connections: Uint32Array.from(pairs), bounds: boundsOf(systems) };
}

let model: MapModel | undefined;

/** The model of the bundled tables, built on first use. */
export function knownSpaceModel(): MapModel {
  model ??= buildMapModel(allSystems(), allStargateLinks());
  return model;
}

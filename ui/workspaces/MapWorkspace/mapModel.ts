// The map's static picture of known space, built once: every system, each
// stargate connection once, the bounds of all positions and where each region
// is named.
import { regionName } from '../../static/regions';
import { allStargateLinks } from '../../static/stargates';
import { allSystems, type SolarSystem } from '../../static/systems';

export interface MapBounds {
  minX: number;
  maxX: number;
  minY: number;
  maxY: number;
}

/** A region's name and the mean position of its systems, in map coordinates. */
export interface MapRegion {
  name: string;
  x: number;
  y: number;
  systemCount: number;
}

export interface MapModel {
  systems: readonly SolarSystem[];
  indexById: ReadonlyMap<number, number>;
  /** Each connection once, as pairs of system indexes [a0, b0, a1, b1, …]. */
  connections: Uint32Array;
  bounds: MapBounds;
  /** Named regions, the one with most systems first. */
  regions: readonly MapRegion[];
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

function regionsOf(systems: readonly SolarSystem[], nameOf: (regionId: number) => string | undefined): MapRegion[] {
  const sums = new Map<number, { x: number; y: number; count: number }>();
  for (const system of systems) {
    const sum = sums.get(system.regionId) ?? { x: 0, y: 0, count: 0 };
    sum.x += system.x;
    sum.y += system.y;
    sum.count += 1;
    sums.set(system.regionId, sum);
  }
  const regions: MapRegion[] = [];
  for (const [id, sum] of sums) {
    const name = nameOf(id);
    if (name) regions.push({ name, x: sum.x / sum.count, y: sum.y / sum.count, systemCount: sum.count });
  }
  return regions.sort((a, b) => b.systemCount - a.systemCount || (a.name < b.name ? -1 : 1));
}

export function buildMapModel(
  systems: readonly SolarSystem[],
  links: readonly (readonly [number, number])[],
  nameOfRegion: (regionId: number) => string | undefined = regionName,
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
  return {
    systems,
    indexById,
    connections: Uint32Array.from(pairs),
    bounds: boundsOf(systems),
    regions: regionsOf(systems, nameOfRegion),
  };
}

let model: MapModel | undefined;

/** The model of the bundled tables, built on first use. */
export function knownSpaceModel(): MapModel {
  model ??= buildMapModel(allSystems(), allStargateLinks());
  return model;
}

// The stargate graph in the compact form the route search runs on: systems are
// numbered 0…n−1 in table order and each system's neighbours sit in one flat
// array, in the order of that system's pairs in the link table.
import type { SolarSystem } from './systems';
import type { StargateLink } from './stargates';
import { isLowerSecurity } from './securityStatus';

export interface RouteGraph {
  readonly systems: readonly SolarSystem[];
  readonly indexById: ReadonlyMap<number, number>;
  /** neighbours of system i are targets[offsets[i] … offsets[i + 1] − 1] */
  readonly offsets: Int32Array;
  readonly targets: Int32Array;
  /** 1 where security is below 0.5 on the stored value */
  readonly lowSecurity: Uint8Array;
}

export function createRouteGraph(systems: readonly SolarSystem[], links: readonly StargateLink[]): RouteGraph {
  const flat: number[] = [];
  for (const [a, b] of links) flat.push(a, b);
  return createRouteGraphFromIds(systems, flat);
}

/** Same, from the flat [from, to, from, to, …] form of the link table. */
export function createRouteGraphFromIds(systems: readonly SolarSystem[], linkIds: readonly number[]): RouteGraph {
  const n = systems.length;
  const indexById = new Map<number, number>();
  const lowSecurity = new Uint8Array(n);
  systems.forEach((system, index) => {
    indexById.set(system.id, index);
    lowSecurity[index] = isLowerSecurity(system.security) ? 1 : 0;
  });

  // Links naming an unknown system are skipped rather than trusted.
  const pairs = linkIds.length >> 1;
  const from = new Int32Array(pairs);
  const to = new Int32Array(pairs);
  const offsets = new Int32Array(n + 1);
  let kept = 0;
  for (let p = 0; p < pairs; p += 1) {
    const ia = indexById.get(linkIds[2 * p]);
    const ib = indexById.get(linkIds[2 * p + 1]);
    if (ia === undefined || ib === undefined) continue;
    from[kept] = ia;
    to[kept] = ib;
    offsets[ia + 1] += 1;
    kept += 1;
  }
  for (let i = 0; i < n; i += 1) offsets[i + 1] += offsets[i];
  const fill = offsets.slice(0, n);
  const targets = new Int32Array(kept);
  for (let k = 0; k < kept; k += 1) {
    targets[fill[from[k]]] = to[k];
    fill[from[k]] += 1;
  }
  return { systems, indexById, offsets, targets, lowSecurity };
}

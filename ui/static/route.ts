// Route search between two systems named by the user.
import { stargateLinkIds } from './stargates';
import { allSystems, findSystemByName, type SolarSystem } from './systems';
import { createRouteGraphFromIds } from './routeGraph';
import { pathInTree, searchRoute, searchRouteTree, type AvoidedSystems } from './routeSearch';
import { isLowerSecurity } from './securityStatus';

export interface StargateRoute {
  /** start to destination, both included */
  systems: SolarSystem[];
  /** 1 per jump, 12 per entered lower-security system when avoiding */
  cost: number;
}

/** Jumps along the route: one fewer than the systems it passes. */
export function jumpCount(route: StargateRoute): number {
  return route.systems.length - 1;
}

export function routeStart(route: StargateRoute): SolarSystem {
  return route.systems[0];
}

export function routeDestination(route: StargateRoute): SolarSystem {
  return route.systems[route.systems.length - 1];
}

/** Systems below 0.5 security among those given, both ends of a route included. */
export function lowerSecurityCount(systems: readonly SolarSystem[]): number {
  let count = 0;
  for (const system of systems) if (isLowerSecurity(system.security)) count += 1;
  return count;
}

// Built once at start-up and never changed.
const graph = createRouteGraphFromIds(allSystems(), stargateLinkIds());

/**
 * The cheapest stargate route, or undefined when either name is unknown or the
 * two systems lie in different parts of the graph. Systems named in
 * `avoidSystemIds` are never passed through, though either end may be one.
 */
export function findRoute(
  fromName: string,
  toName: string,
  avoidLowSecurity: boolean,
  avoidSystemIds: readonly number[] = [],
): StargateRoute | undefined {
  const from = findSystemByName(fromName);
  const to = findSystemByName(toName);
  if (!from || !to) return undefined;
  const found = searchRoute(
    graph,
    graph.indexById.get(from.id)!,
    graph.indexById.get(to.id)!,
    avoidLowSecurity,
    avoidedSystems(avoidSystemIds),
  );
  if (!found) return undefined;
  return { systems: found.path.map((index) => graph.systems[index]), cost: found.cost };
}

function avoidedSystems(ids: readonly number[]): AvoidedSystems | undefined {
  if (ids.length === 0) return undefined;
  const marks = new Uint8Array(graph.systems.length);
  for (const id of ids) {
    const index = graph.indexById.get(id);
    if (index !== undefined) marks[index] = 1;
  }
  return marks;
}

/**
 * Routes from one system to many: a single search, each destination read from
 * its tree. Gives what `findRoute(fromName, toName, avoidLowSecurity)` gives.
 */
export function findRoutesFrom(
  fromName: string,
  avoidLowSecurity: boolean,
): (toName: string) => StargateRoute | undefined {
  const from = findSystemByName(fromName);
  const tree = from ? searchRouteTree(graph, graph.indexById.get(from.id)!, avoidLowSecurity) : undefined;
  return (toName) => {
    const to = tree && findSystemByName(toName);
    const found = to ? pathInTree(tree, graph.indexById.get(to.id)!) : undefined;
    if (!found) return undefined;
    return { systems: found.path.map((index) => graph.systems[index]), cost: found.cost };
  };
}

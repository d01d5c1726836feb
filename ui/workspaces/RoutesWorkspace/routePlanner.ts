// The ROUTES planner's rules: suggestions, the calculation with its messages,
// and the result texts. The result always describes what the route was
// calculated with, never what the fields hold after more typing.
import { findRoute, lowerSecurityCount, routeDestination, routeStart, type StargateRoute } from '../../static/route';
import { findSystemByName, searchSystems, type SolarSystem } from '../../static/systems';

export const ROUTE_SUGGESTION_LIMIT = 8;
export const UNKNOWN_SYSTEM_MESSAGE = 'Enter an exact known-space system name.';
export const NO_ROUTE_MESSAGE = 'No stargate route was found.';

/** Suggestions for a field's text: only past one character and while it is not an exact name. */
export function routeSuggestions(text: string): SolarSystem[] {
  if (text.length <= 1 || findSystemByName(text)) return [];
  return searchSystems(text, ROUTE_SUGGESTION_LIMIT);
}

export interface PlannedRoute {
  route: StargateRoute;
  avoidLowSecurity: boolean;
  /** the avoid list the route was calculated with */
  avoided: readonly SolarSystem[];
}

export type RouteCalculation = { planned: PlannedRoute; message: null } | { planned: null; message: string };

export const NO_ROUTE_AROUND_AVOIDED_MESSAGE =
  'No stargate route was found around the systems on your avoid list. Remove one of them and calculate again.';

export function calculateRoute(
  fromText: string,
  toText: string,
  avoidLowSecurity: boolean,
  avoided: readonly SolarSystem[] = [],
): RouteCalculation {
  const avoidIds = avoided.map((system) => system.id);
  const route = findRoute(fromText, toText, avoidLowSecurity, avoidIds);
  if (route) return { planned: { route, avoidLowSecurity, avoided }, message: null };
  const bothKnown = findSystemByName(fromText) !== undefined && findSystemByName(toText) !== undefined;
  if (!bothKnown) return { planned: null, message: UNKNOWN_SYSTEM_MESSAGE };
  // Say so when it is the avoid list, not the map, that leaves no way through.
  const blockedByList = avoidIds.length > 0 && findRoute(fromText, toText, avoidLowSecurity) !== undefined;
  return { planned: null, message: blockedByList ? NO_ROUTE_AROUND_AVOIDED_MESSAGE : NO_ROUTE_MESSAGE };
}

export function routeEnds(route: StargateRoute): string {
  return `${routeStart(route).name} → ${routeDestination(route).name}`;
}

/** Every route system below 0.5, start and destination included. */
export function securitySummary(route: StargateRoute): string {
  const lower = lowerSecurityCount(route.systems);
  if (lower === 0) return 'High-security route found';
  return `${lower} lower-security ${lower === 1 ? 'system' : 'systems'} on this route`;
}

export function avoidanceNote(avoidLowSecurity: boolean): string {
  return avoidLowSecurity ? 'Low-sec and null-sec receive a high route cost.' : 'Shortest gate route selected.';
}

/** The avoided systems the route went round (its own ends are never avoided), or null when there are none. */
export function avoidListNote({ route, avoided }: PlannedRoute): string | null {
  const ends = new Set([routeStart(route).id, routeDestination(route).id]);
  const names = avoided.filter((system) => !ends.has(system.id)).map((system) => system.name);
  return names.length === 0 ? null : `Routed around your avoid list: ${names.join(', ')}.`;
}

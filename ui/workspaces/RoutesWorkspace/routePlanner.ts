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
  /** the avoided systems the route without the list would have passed through */
  wentRound: readonly SolarSystem[];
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
  if (route) return { planned: { route, avoidLowSecurity, avoided, wentRound: wentRound(route, fromText, toText, avoidLowSecurity, avoided) }, message: null };
  const bothKnown = findSystemByName(fromText) !== undefined && findSystemByName(toText) !== undefined;
  if (!bothKnown) return { planned: null, message: UNKNOWN_SYSTEM_MESSAGE };
  // Say so when it is the avoid list, not the map, that leaves no way through.
  const blockedByList = avoidIds.length > 0 && findRoute(fromText, toText, avoidLowSecurity) !== undefined;
  return { planned: null, message: blockedByList ? NO_ROUTE_AROUND_AVOIDED_MESSAGE : NO_ROUTE_MESSAGE };
}

// Only a system the usual route passes (its ends aside, which are never
// avoided) was really gone round; the others on the list never came near.
function wentRound(
  route: StargateRoute,
  fromText: string,
  toText: string,
  avoidLowSecurity: boolean,
  avoided: readonly SolarSystem[],
): SolarSystem[] {
  if (avoided.length === 0) return [];
  const usual = findRoute(fromText, toText, avoidLowSecurity);
  if (!usual) return [];
  const ends = new Set([routeStart(route).id, routeDestination(route).id]);
  const passed = new Set(usual.systems.map((system) => system.id));
  return avoided.filter((system) => passed.has(system.id) && !ends.has(system.id));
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

/** The avoided systems the route went round, or null when the list changed nothing. */
export function avoidListNote({ wentRound }: PlannedRoute): string | null {
  return wentRound.length === 0 ? null : `Routed around your avoid list: ${wentRound.map((system) => system.name).join(', ')}.`;
}

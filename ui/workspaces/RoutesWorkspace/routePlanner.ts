// The ROUTES planner's rules: suggestions, the calculation with its messages,
// and the result texts. The result always describes what the route was
// calculated with, never what the fields hold after more typing.
import { findRoute, type StargateRoute } from '../../static/route';
import { isLowerSecurity } from '../../static/securityStatus';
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
}

export type RouteCalculation = { planned: PlannedRoute; message: null } | { planned: null; message: string };

export function calculateRoute(fromText: string, toText: string, avoidLowSecurity: boolean): RouteCalculation {
  const route = findRoute(fromText, toText, avoidLowSecurity);
  if (route) return { planned: { route, avoidLowSecurity }, message: null };
  const bothKnown = findSystemByName(fromText) !== undefined && findSystemByName(toText) !== undefined;
  return { planned: null, message: bothKnown ? NO_ROUTE_MESSAGE : UNKNOWN_SYSTEM_MESSAGE };
}

export function jumpCount(route: StargateRoute): number {
  return route.systems.length - 1;
}

export function routeEnds(route: StargateRoute): string {
  return `${route.systems[0].name} → ${route.systems[route.systems.length - 1].name}`;
}

/** Every route system below 0.5, start and destination included. */
export function securitySummary(route: StargateRoute): string {
  const lower = route.systems.filter((system) => isLowerSecurity(system.security)).length;
  if (lower === 0) return 'High-security route found';
  return `${lower} lower-security ${lower === 1 ? 'system' : 'systems'} on this route`;
}

export function avoidanceNote(avoidLowSecurity: boolean): string {
  return avoidLowSecurity ? 'Low-sec and null-sec receive a high route cost.' : 'Shortest gate route selected.';
}

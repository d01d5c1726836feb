// Route risk for every view that shows it (ROUTES, MAP, PLAN, COMMAND): CCP's
// activity snapshot, the rating of a route against it, and zKillboard's
// context for one system.
export {
  createRouteActivitySource,
  loadRouteActivity,
  readStoredRouteActivity,
  ROUTE_ACTIVITY_KEY,
  systemJumpsIn,
  systemKillsIn,
  type RouteActivitySnapshot,
  type RouteActivitySource,
  type SystemKillsRow,
} from './routeActivity';
export {
  ratingForScore,
  scoreRouteActivity,
  type RouteActivityFactor,
  type RouteActivityRating,
  type RouteActivityScore,
} from './routeActivityScore';
export {
  communityActivityKey,
  loadSystemActivity,
  zkillSystemUrl,
  type SystemCommunityActivity,
} from './communityActivity';

// A transparent activity rating of one route against one snapshot: the sums
// and thresholds are shown to the user as the reasons, nothing is predicted.
import { lowerSecurityCount } from '../../static/route';
import type { SolarSystem } from '../../static/systems';
import { systemJumpsIn, systemKillsIn, type RouteActivitySnapshot } from './routeActivity';

export type RouteActivityRating = 'HIGH' | 'ELEVATED' | 'LOW';

export interface RouteActivityFactor {
  label: string;
  detail: string;
}

export interface RouteActivityScore {
  shipKills: number;
  podKills: number;
  busySystems: number;
  lowerSecuritySystems: number;
  score: number;
  rating: RouteActivityRating;
  factors: RouteActivityFactor[];
}

export const BUSY_SYSTEM_JUMPS = 250;
export const POD_KILL_WEIGHT = 3;
const HIGH_SCORE = 18;
const ELEVATED_SCORE = 6;

export function ratingForScore(score: number): RouteActivityRating {
  if (score >= HIGH_SCORE) return 'HIGH';
  if (score >= ELEVATED_SCORE) return 'ELEVATED';
  return 'LOW';
}

const count = (value: number) => value.toLocaleString();

export function scoreRouteActivity(
  routeSystems: readonly SolarSystem[],
  snapshot: RouteActivitySnapshot,
): RouteActivityScore {
  let shipKills = 0;
  let podKills = 0;
  let busySystems = 0;
  for (const system of routeSystems) {
    const kills = systemKillsIn(snapshot, system.id);
    shipKills += kills.shipKills;
    podKills += kills.podKills;
    if (systemJumpsIn(snapshot, system.id) >= BUSY_SYSTEM_JUMPS) busySystems += 1;
  }
  const lowerSecuritySystems = lowerSecurityCount(routeSystems);
  // Lower security is a listed reason but does not enter the score.
  const score = shipKills + POD_KILL_WEIGHT * podKills + busySystems;
  return {
    shipKills,
    podKills,
    busySystems,
    lowerSecuritySystems,
    score,
    rating: ratingForScore(score),
    factors: [
      { label: 'Recent ship destruction', detail: `${count(shipKills)} in CCP's current snapshot` },
      { label: 'Recent pod destruction', detail: `${count(podKills)} in CCP's current snapshot` },
      { label: 'High traffic systems', detail: `${count(busySystems)} at 250+ jumps in CCP's snapshot` },
      {
        label: 'Lower-security systems',
        detail: `${count(lowerSecuritySystems)} ${lowerSecuritySystems === 1 ? 'system' : 'systems'} below 0.5 security`,
      },
    ],
  };
}

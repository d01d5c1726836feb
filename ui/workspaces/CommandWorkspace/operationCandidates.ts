// Ranks the active pilot's owned ships as mining, hauling and exploration
// preparation options, with the reasons shown beside each.
import type { AssetSnapshot, EsiSkill, OwnedShip } from '../../core/esi/characterSync';
import type { StationInfo } from '../../core/esi/stationNames';
import { classifyHullActivities, type HullActivityTag } from '../../static/hullActivities';
import { findRoutesFrom, jumpCount, type StargateRoute } from '../../static/route';
import { getShipByTypeId, type ShipHull } from '../../static/ships';
import { skillName } from '../../static/skills';
import { resolveShipLocation } from './shipLocation';
import { countText } from '../../shell/countText';

export type CandidateActivity = 'MINE' | 'HAUL' | 'EXPLORE';
export type CandidateFilter = 'ALL' | CandidateActivity;
export type HullReadiness = 'READY' | 'NOT READY' | 'UNAVAILABLE';

export const ACTIVITY_TITLES: Readonly<Record<CandidateActivity, string>> = Object.freeze({
  MINE: 'Mining preparation',
  HAUL: 'Cargo run',
  EXPLORE: 'Exploration preparation',
});

export const CANDIDATE_CHECKLISTS: Readonly<Record<CandidateActivity, readonly string[]>> = Object.freeze({
  MINE: Object.freeze([
    'Confirm a resource site and resource availability in game.',
    'Check mining equipment, hold and resource compatibility.',
    'Set a resource to inspect regional buy orders; allow for travel, fees and selling.',
  ]),
  HAUL: Object.freeze([
    'Specify cargo and confirm it is at the pickup station.',
    'Check fitted capacity and cargo value in game.',
    'Review every lower-security system before accepting the route.',
  ]),
  EXPLORE: Object.freeze([
    'Confirm probe launcher, probes and analyzers in game.',
    'Choose a search area; signatures and rewards are not guaranteed.',
    'Record discoveries in Exploration and verify their age before travelling.',
  ]),
});

const READINESS_REASONS: Readonly<Record<HullReadiness, string>> = Object.freeze({
  READY: 'Your recorded skills meet the published hull requirements.',
  'NOT READY': 'Training is needed before you can use this hull.',
  UNAVAILABLE: 'Character skills are unavailable.',
});
const READINESS_RANK: Readonly<Record<HullReadiness, number>> = Object.freeze({ READY: 0, UNAVAILABLE: 1, 'NOT READY': 2 });
export const PICKUP_UNAVAILABLE_REASON = 'Pickup route unavailable: confirm your start and the ship location.';

// Industrial command and capital industrial hulls carry a MINE tag but are
// fleet boosters, not solo preparation options.
const EXCLUDED_GROUPS = new Set(['Industrial Command Ship', 'Capital Industrial Ship']);
const CANDIDATE_ACTIVITIES = new Set<string>(['MINE', 'HAUL', 'EXPLORE']);

export interface OperationCandidate {
  id: string;
  activity: CandidateActivity;
  shipItemId: number;
  shipTypeId: number;
  shipName: string;
  location: string;
  stagingSystem?: string;
  hullReadiness: HullReadiness;
  missingSkills: string[];
  pickup?: StargateRoute;
  reasons: string[];
  checklist: string[];
}

export interface CandidateInput {
  assets: AssetSnapshot | undefined;
  /** The pilot's skills, or undefined when they could not be loaded. */
  skills: readonly EsiSkill[] | undefined;
  stations: ReadonlyMap<number, StationInfo>;
  start: string;
  filter: CandidateFilter;
}

/** `skill_id` to `active_skill_level`; rows of another shape are skipped. */
export function buildSkillMap(skills: readonly EsiSkill[]): Map<number, number> {
  const map = new Map<number, number>();
  for (const skill of skills) {
    if (typeof skill?.skill_id === 'number' && typeof skill.active_skill_level === 'number') {
      map.set(skill.skill_id, skill.active_skill_level);
    }
  }
  return map;
}

/**
 * Pickup routes (low security avoided) from one start: a single search for
 * every staging system, each route memoised by name for one computation.
 */
export function createPickupRoutes(start: string): (to: string) => StargateRoute | undefined {
  const routesFrom = start.trim() === '' ? undefined : findRoutesFrom(start, true);
  const memo = new Map<string, StargateRoute | undefined>();
  return (to) => {
    if (!routesFrom) return undefined;
    if (!memo.has(to)) memo.set(to, routesFrom(to));
    return memo.get(to);
  };
}

function missingSkillLine(skillTypeId: number, required: number, current: number): string {
  return `${skillName(skillTypeId) ?? `Skill #${skillTypeId}`} ${required} (you have ${current})`;
}

interface HullFacts {
  hull: ShipHull;
  tags: HullActivityTag[];
}

export function computeCandidates(input: CandidateInput): OperationCandidate[] {
  const snapshot = input.assets;
  if (!snapshot) return [];
  const skillMap = input.skills ? buildSkillMap(input.skills) : undefined;
  const hulls = new Map<number, HullFacts | null>();
  const pickupTo = createPickupRoutes(input.start);
  const out: OperationCandidate[] = [];

  for (const ship of snapshot.ownedShips) {
    const facts = hullFacts(ship, hulls);
    if (!facts || EXCLUDED_GROUPS.has(facts.hull.groupName)) continue;
    const tags = facts.tags.filter(
      (tag) => CANDIDATE_ACTIVITIES.has(tag.activity) && (input.filter === 'ALL' || tag.activity === input.filter),
    );
    if (tags.length === 0) continue;

    const location = resolveShipLocation(ship.item_id, snapshot.table, input.stations);
    const missingSkills: string[] = [];
    let readiness: HullReadiness = 'UNAVAILABLE';
    if (skillMap) {
      for (const requirement of facts.hull.requirements) {
        const current = skillMap.get(requirement.skillTypeId) ?? 0;
        if (requirement.level > current) {
          missingSkills.push(missingSkillLine(requirement.skillTypeId, requirement.level, current));
        }
      }
      readiness = missingSkills.length > 0 ? 'NOT READY' : 'READY';
    }
    const pickup = location.stagingSystem ? pickupTo(location.stagingSystem) : undefined;

    for (const tag of tags) {
      const activity = tag.activity as CandidateActivity;
      out.push({
        id: `${activity}:${ship.item_id}`,
        activity,
        shipItemId: ship.item_id,
        shipTypeId: ship.type_id,
        shipName: ship.name,
        location: location.displayName,
        ...(location.stagingSystem === undefined ? {} : { stagingSystem: location.stagingSystem }),
        hullReadiness: readiness,
        missingSkills: [...missingSkills],
        ...(pickup ? { pickup } : {}),
        reasons: [
          `Owned by the active pilot · ${snapshot.status} / CCP ESI`,
          tag.evidence,
          READINESS_REASONS[readiness],
          pickup ? `${countText(jumpCount(pickup), 'pickup jump', 'pickup jumps')} from your entered starting system.` : PICKUP_UNAVAILABLE_REASON,
        ],
        checklist: [...CANDIDATE_CHECKLISTS[activity]],
      });
    }
  }
  return out.sort(compareCandidates);
}

function hullFacts(ship: OwnedShip, cache: Map<number, HullFacts | null>): HullFacts | undefined {
  let facts = cache.get(ship.type_id);
  if (facts === undefined) {
    const hull = getShipByTypeId(ship.type_id);
    facts = hull ? { hull, tags: classifyHullActivities(hull) } : null;
    cache.set(ship.type_id, facts);
  }
  return facts ?? undefined;
}

const nameOrder = new Intl.Collator();

export function compareCandidates(a: OperationCandidate, b: OperationCandidate): number {
  return (
    READINESS_RANK[a.hullReadiness] - READINESS_RANK[b.hullReadiness] ||
    (a.pickup ? jumpCount(a.pickup) : Infinity) - (b.pickup ? jumpCount(b.pickup) : Infinity) ||
    nameOrder.compare(a.shipName, b.shipName) ||
    a.shipItemId - b.shipItemId
  );
}

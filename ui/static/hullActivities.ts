// Sorts a hull into the activities ORVELLA plans for, from its SDE group and a
// few hulls known by type ID. Each rule stands on its own; a hull may get
// several tags or none.
import type { ShipHull } from './ships';

export type ActivityCode = 'MINE' | 'HAUL' | 'TRADE' | 'EXPLORE' | 'PVE' | 'PVP';

/** The activity vocabulary in its display order. */
export const ACTIVITY_CODES: readonly ActivityCode[] = Object.freeze(['MINE', 'PVE', 'PVP', 'EXPLORE', 'HAUL', 'TRADE']);

export interface HullActivityTag {
  activity: ActivityCode;
  label: string;
  evidence: string;
  limitation: string;
}

const MINING_HULL_IDS = new Set([32880, 89648, 89240, 89647]); // Venture, Venture CI, Pioneer, Pioneer CI
const EXPLORATION_HULL_IDS = new Set([605, 607, 586, 29248]); // Heron, Imicus, Probe, Magnate

const MINING_GROUPS = new Set([
  'Mining Frigate',
  'Mining Barge',
  'Exhumer',
  'Expedition Frigate',
  'Industrial Command Ship',
  'Capital Industrial Ship',
]);
const HAULING_GROUPS = new Set(['Hauler', 'Blockade Runner', 'Deep Space Transport', 'Freighter', 'Jump Freighter']);
const EXPLORATION_GROUPS = new Set(['Covert Ops', 'Prototype Exploration Ship']);
const COMBAT_GROUPS = new Set([
  'Frigate',
  'Assault Frigate',
  'Destroyer',
  'Tactical Destroyer',
  'Cruiser',
  'Heavy Assault Cruiser',
  'Combat Recon Ship',
  'Battlecruiser',
  'Combat Battlecruiser',
  'Attack Battlecruiser',
  'Battleship',
  'Marauder',
]);

type HullFacts = Pick<ShipHull, 'typeId' | 'groupName' | 'capacity'>;

/**
 * The activity tags of a hull. `locale` only affects the digit grouping of the
 * capacity in the hauling evidence; it defaults to the user's locale.
 */
export function classifyHullActivities(ship: HullFacts, locale?: string | string[]): HullActivityTag[] {
  const tags: HullActivityTag[] = [];
  const groupEvidence = `${ship.groupName} is an official CCP SDE hull group.`;
  const isMiningHull = MINING_HULL_IDS.has(ship.typeId);
  const isExplorationHull = EXPLORATION_HULL_IDS.has(ship.typeId);

  if (MINING_GROUPS.has(ship.groupName) || isMiningHull) {
    tags.push({
      activity: 'MINE',
      label: 'Mining-class hull',
      evidence: isMiningHull ? 'CCP mining guidance / Catalyst ship notes identify this as a mining hull.' : groupEvidence,
      limitation: 'Mining modules, yield, and resource suitability are not verified.',
    });
  }

  if (HAULING_GROUPS.has(ship.groupName)) {
    const capacity =
      typeof ship.capacity === 'number' && Number.isFinite(ship.capacity)
        ? new Intl.NumberFormat(locale, { useGrouping: true }).format(ship.capacity)
        : 'unknown';
    const evidence = `${ship.groupName} · ${capacity} m³ published capacity`;
    tags.push({
      activity: 'HAUL',
      label: 'Hauling-class hull',
      evidence,
      limitation: 'Cargo, fittings, and travel safety are not verified.',
    });
    tags.push({
      activity: 'TRADE',
      label: 'Trade transport option',
      evidence,
      limitation: 'Market profitability and cargo are not verified.',
    });
  }

  if (EXPLORATION_GROUPS.has(ship.groupName) || isExplorationHull) {
    tags.push({
      activity: 'EXPLORE',
      label: 'Exploration-class hull',
      evidence: isExplorationHull ? 'CCP EVE Academy identifies this hull as an exploration frigate.' : groupEvidence,
      limitation: 'Scanning modules and fit are not verified.',
    });
  }

  if (COMBAT_GROUPS.has(ship.groupName) && !isMiningHull && !isExplorationHull) {
    tags.push({
      activity: 'PVE',
      label: 'Combat-class hull',
      evidence: groupEvidence,
      limitation: 'Fit, site eligibility, and combat performance are not verified.',
    });
    tags.push({
      activity: 'PVP',
      label: 'Combat-class hull',
      evidence: groupEvidence,
      limitation: 'Fit, role, and combat performance are not verified.',
    });
  }

  return tags;
}

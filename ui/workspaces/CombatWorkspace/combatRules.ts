// The combat-site readiness rules: a small, cited table of DED gate limits by
// basic hull class, and the four checks shown for an owned hull.
import { checkEligibility, namedRequirements, skillLevelsText, type EligibilityResult, type NamedSkillLevel } from '../../static/eligibility';
import type { ShipHull } from '../../static/ships';

export interface DedSiteRule {
  id: string;
  name: string;
  category: 'DED RATED COMPLEX';
  rating: string;
  maximumHullClass: string;
  sourceName: string;
  sourceUrl: string;
  lastVerified: string;
  provenance: 'COMMUNITY DATA';
}

const COMBAT_SITE_URL = 'https://wiki.eveuniversity.org/Combat_site';
const LAST_VERIFIED = '2026-09-17';

function dedRow(level: number, maximumHullClass: string): DedSiteRule {
  return {
    id: `ded-${level}`,
    name: `DED Rated Complex ${level}/10`,
    category: 'DED RATED COMPLEX',
    rating: `${level}/10`,
    maximumHullClass,
    sourceName: 'EVE University Wiki',
    sourceUrl: COMBAT_SITE_URL,
    lastVerified: LAST_VERIFIED,
    provenance: 'COMMUNITY DATA',
  };
}

export const DED_SITE_RULES: readonly DedSiteRule[] = Object.freeze([
  dedRow(1, 'FRIGATE'),
  dedRow(2, 'DESTROYER'),
  dedRow(3, 'CRUISER'),
  dedRow(4, 'BATTLECRUISER'),
  dedRow(5, 'BATTLESHIP'),
]);

export const DEFAULT_SITE_ID = 'ded-3';

export const GATE_BASICS = Object.freeze({
  source: 'EVE University Wiki · Acceleration gate',
  sourceUrl: 'https://wiki.eveuniversity.org/Acceleration_gate',
  lastVerified: LAST_VERIFIED,
  points: Object.freeze([
    'Acceleration gates can restrict which ship sizes or types may enter a deadspace pocket.',
    'Some gates can require a cargo item, a cleared condition, or another site-specific requirement.',
    'Check the gate prompt and the EVE client before committing; ORVELLA does not yet have a verified site-by-site restriction catalog.',
  ]),
});

// Only these exact group names rank; advanced hulls and the battlecruiser
// groups ("Combat Battlecruiser", "Attack Battlecruiser") stay unranked.
const HULL_CLASS_RANK: ReadonlyMap<string, number> = new Map([
  ['Frigate', 1],
  ['Destroyer', 2],
  ['Cruiser', 3],
  ['Battlecruiser', 4],
  ['Battleship', 5],
]);

export function siteRuleById(id: string): DedSiteRule {
  return DED_SITE_RULES.find((rule) => rule.id === id) ?? DED_SITE_RULES[2];
}

/** "FRIGATE" → "Frigate", the form hull groups use. */
function hullClassName(siteClass: string): string {
  return siteClass.charAt(0) + siteClass.slice(1).toLowerCase();
}

export type GateResult = 'ELIGIBLE' | 'TOO LARGE' | 'UNAVAILABLE';

export function gateResult(hull: ShipHull, site: DedSiteRule): GateResult {
  const hullRank = HULL_CLASS_RANK.get(hull.groupName);
  const siteRank = HULL_CLASS_RANK.get(hullClassName(site.maximumHullClass));
  if (hullRank === undefined || siteRank === undefined) return 'UNAVAILABLE';
  return hullRank <= siteRank ? 'ELIGIBLE' : 'TOO LARGE';
}

export function gateText(hull: ShipHull | undefined, site: DedSiteRule, shipsLoading = false): string {
  if (!hull && shipsLoading) return LOADING_SHIPS;
  const result = hull ? gateResult(hull, site) : 'UNAVAILABLE';
  if (hull && result === 'ELIGIBLE') {
    return `ELIGIBLE · ${hull.groupName} is within the published ${site.maximumHullClass} limit.`;
  }
  if (result === 'TOO LARGE') return `TOO LARGE · this published ${site.rating} limit is ${site.maximumHullClass}.`;
  return 'UNAVAILABLE · ORVELLA only evaluates these published basic hull classes; it will not infer advanced-hull gate eligibility.';
}

/** A hull without published requirements is ready; without skills there is no result. */
export function hullReadiness(hull: ShipHull | undefined, trained: readonly NamedSkillLevel[] | undefined): EligibilityResult | undefined {
  if (!hull || !trained) return undefined;
  return checkEligibility(namedRequirements(hull.requirements), trained);
}

// While a first read runs its answer is still coming: that is not a failure.
const LOADING_SHIPS = 'LOADING · reading your owned ships from CCP…';

export function readinessText(result: EligibilityResult | undefined, loading: { skills: boolean; ships: boolean }): string {
  if (!result && loading.skills) return 'LOADING · reading live skills from CCP…';
  if (!result && loading.ships) return LOADING_SHIPS;
  if (!result) return 'UNAVAILABLE · live skills or static hull requirements could not be loaded';
  if (result.ready) return 'READY · live skill levels meet this hull’s published requirements';
  return `PARTIAL · missing ${skillLevelsText(result.missing, ', ')}`;
}

export function ownershipText(hasShip: boolean, assetStatus: string | undefined, shipsLoading: boolean): string {
  if (hasShip) return `YES · ${assetStatus ?? 'LIVE DATA'} CCP ESI asset record`;
  return shipsLoading ? LOADING_SHIPS : 'UNAVAILABLE · choose a verified owned hull';
}

export function siteChoiceLabel(site: DedSiteRule): string {
  return `${site.name} · max ${site.maximumHullClass}`;
}

/** The owned-ship picker's empty choice. */
export function ownedShipPrompt(hasAssets: boolean, shipsLoading: boolean): string {
  if (hasAssets) return 'Choose an owned ship';
  return shipsLoading ? 'Loading owned ships…' : 'Owned ships unavailable';
}

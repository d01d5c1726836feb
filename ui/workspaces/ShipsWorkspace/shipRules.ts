// The hull library's rules: which hulls a search shows, the compare list, the
// readiness verdict and the texts built from a hull's static record.
import type { PilotConnection } from '../../core/session/pilotStore';
import type { SavedFitting, SavedFittingsSnapshot } from '../../core/esi/savedFittings';
import { failureRemedy, type FailureRemedy } from '../../core/esi/failureRemedy';
import { matchCatalogRows } from '../../shell/catalogSearch';
import { formatCompactNumber } from '../../shell/compactNumber';
import { checkEligibility, namedRequirements, skillLevelsText, type EligibilityResult, type NamedSkillLevel } from '../../static/eligibility';
import { getShipByTypeId, type ShipHull } from '../../static/ships';
import { countText } from '../../shell/countText';

/** The Vexor Navy Issue: selected and compared when nothing else is asked for. */
export const DEFAULT_HULL_TYPE_ID = 17843;
export const SHOWN_HULL_LIMIT = 72;
export const FITTINGS_SCOPE = 'esi-fittings.read_fittings.v1';

export interface HullSearch {
  matchCount: number;
  shown: readonly ShipHull[];
}

export function searchHulls(ships: readonly ShipHull[], searchText: string): HullSearch {
  const matches = matchCatalogRows(ships, searchText);
  return { matchCount: matches.length, shown: matches.slice(0, SHOWN_HULL_LIMIT) };
}

/** The handed-over hull, else the default; a positive integer only. */
export function initialHullTypeId(handedOver: number | undefined): number {
  return handedOver !== undefined && Number.isSafeInteger(handedOver) && handedOver > 0 ? handedOver : DEFAULT_HULL_TYPE_ID;
}

/** The search a hand-off opens with: the handed-over hull's name, so its card is in the grid. */
export function openingSearchText(handedOver: number | undefined): string {
  if (handedOver === undefined || initialHullTypeId(handedOver) !== handedOver) return '';
  return getShipByTypeId(handedOver)?.name ?? '';
}

/** The hull for a type ID, or the first of the list when the ID is not a hull. */
export function selectedHullOf(ships: readonly ShipHull[], typeId: number): ShipHull | undefined {
  return getShipByTypeId(typeId) ?? ships[0];
}

/** Removes a compared hull, adds a new one, or replaces the oldest of two. */
export function toggleCompare(list: readonly number[], typeId: number): number[] {
  if (list.includes(typeId)) return list.filter((id) => id !== typeId);
  if (list.length < 2) return [...list, typeId];
  return [list[list.length - 1], typeId];
}

export function comparedHulls(list: readonly number[]): ShipHull[] {
  return list.map((id) => getShipByTypeId(id)).filter((hull): hull is ShipHull => hull !== undefined);
}

/** Only for a hull with published requirements and a pilot whose skills are known. */
export function hullVerdict(hull: ShipHull, trained: readonly NamedSkillLevel[] | undefined): EligibilityResult | undefined {
  if (!trained || hull.requirements.length === 0) return undefined;
  return checkEligibility(namedRequirements(hull.requirements), trained);
}

export interface ReadinessTag {
  text: string;
  className: 'ship-ready' | 'ship-missing' | 'ship-checking';
}

/**
 * A hull's readiness word, on its card and as the inspector's headline. A hull
 * without published requirements needs nothing; while the pilot's first skill
 * read runs the answer is still coming, which is not the same as unavailable.
 */
export function readinessTag(
  hull: ShipHull,
  verdict: EligibilityResult | undefined,
  skillsLoading: boolean,
): ReadinessTag {
  if (verdict) return verdict.ready ? { text: 'READY', className: 'ship-ready' } : { text: 'MISSING SKILLS', className: 'ship-missing' };
  if (hull.requirements.length === 0) return { text: 'NO REQUIREMENTS', className: 'ship-ready' };
  if (skillsLoading) return { text: 'CHECKING SKILLS', className: 'ship-checking' };
  return { text: 'REQUIREMENTS UNAVAILABLE', className: 'ship-missing' };
}

export function hullFactLine(hull: ShipHull): string {
  const cargo = hull.capacity === null ? 'cargo unavailable' : `${formatCompactNumber(hull.capacity)} m³ cargo`;
  return `TYPE ${hull.typeId} · ${cargo} · STATIC DATA`;
}

/** The line under the inspector's verdict headline. */
export function verdictLine(
  hull: ShipHull,
  verdict: EligibilityResult | undefined,
  pilot: PilotConnection | null,
  trained: readonly NamedSkillLevel[] | undefined,
  skillsLoading = false,
): string {
  if (verdict) return verdict.ready ? 'Official hull requirements are met.' : skillLevelsText(verdict.missing);
  if (hull.requirements.length === 0) return 'CCP publishes no skill requirement for this hull, so there is nothing to check.';
  if (!pilot) return 'Connect an EVE character in Settings to check readiness against live skills.';
  if (skillsLoading) return 'Reading live skills from CCP…';
  if (!trained) return 'Live skill data is temporarily unavailable; no readiness result is being inferred.';
  return 'No readiness result is available for this hull.';
}

// The advice fits the failure: only a refused sign-in is mended by reconnecting.
const SKILLS_UNAVAILABLE_ADVICE: Record<FailureRemedy, string> = {
  reconnect: 'LIVE SKILLS UNAVAILABLE · RECONNECT IN SETTINGS',
  wait: 'LIVE SKILLS UNAVAILABLE · CCP ESI IS NOT ANSWERING · RETRY LATER',
  unknown: 'LIVE SKILLS UNAVAILABLE · RECONNECT OR RETRY LATER',
};

export function controlStripText(
  pilot: PilotConnection | null,
  trained: readonly NamedSkillLevel[] | undefined,
  skillStatus: string | undefined,
  skillsLoading = false,
  skillsFailure?: unknown,
): string {
  if (!pilot) return 'CONNECT A CHARACTER TO CHECK READINESS';
  if (trained) return `CHECKING AS ${pilot.characterName.toUpperCase()} · ${skillStatus ?? 'LIVE DATA'}`;
  if (skillsLoading) return `LOADING LIVE SKILLS FOR ${pilot.characterName.toUpperCase()}…`;
  return SKILLS_UNAVAILABLE_ADVICE[failureRemedy(skillsFailure)];
}

export type SavedFitsState =
  | { kind: 'no-pilot'; text: string }
  | { kind: 'no-scope'; text: string }
  | { kind: 'loading'; text: string }
  | { kind: 'unavailable'; text: string }
  | { kind: 'none-for-hull'; text: string }
  | { kind: 'fits'; fits: SavedFitting[]; status: string };

export function pilotMayReadFittings(pilot: PilotConnection | null): boolean {
  return pilot !== null && Array.isArray(pilot.scopes) && pilot.scopes.includes(FITTINGS_SCOPE);
}

export function savedFitsState(
  pilot: PilotConnection | null,
  snapshot: SavedFittingsSnapshot | undefined,
  hullTypeId: number,
  fittingsLoading = false,
): SavedFitsState {
  if (!pilot) return { kind: 'no-pilot', text: 'Connect an EVE character to inspect its own saved fittings.' };
  if (!pilotMayReadFittings(pilot)) {
    return {
      kind: 'no-scope',
      text: "Reconnect in Settings with saved-fitting read permission to inspect this hull's own fits.",
    };
  }
  if (!snapshot && fittingsLoading) return { kind: 'loading', text: 'Reading your saved fittings from CCP…' };
  if (!snapshot) {
    return {
      kind: 'unavailable',
      text: 'Saved fitting data is currently unavailable. ORVELLA will not invent a fit for this hull.',
    };
  }
  const fits = snapshot.fittings.filter((fit) => fit.ship_type_id === hullTypeId);
  if (fits.length === 0) {
    return { kind: 'none-for-hull', text: 'No saved EVE fitting for this exact hull was returned by CCP.' };
  }
  return { kind: 'fits', fits, status: snapshot.status };
}

/** "Item types" counts the fit's item entries, as ESI lists them. */
export function fitSummary(fit: SavedFitting, status: string): string {
  const entries = Array.isArray(fit.items) ? fit.items.length : 0;
  return `${countText(entries, 'item type', 'item types')} · ${status}`;
}

export interface ComparisonRow {
  label: string;
  values: string[];
}

const compactWithUnit = (value: number | null, unit: string) =>
  value === null || !Number.isFinite(value) ? 'UNAVAILABLE' : `${formatCompactNumber(value)} ${unit}`;

export function comparisonRows(hulls: readonly ShipHull[]): ComparisonRow[] {
  return [
    { label: 'Type ID', values: hulls.map((hull) => String(hull.typeId)) },
    { label: 'Cargo capacity', values: hulls.map((hull) => compactWithUnit(hull.capacity, 'm³')) },
    { label: 'Mass', values: hulls.map((hull) => compactWithUnit(hull.mass, 'kg')) },
    { label: 'Packaged volume', values: hulls.map((hull) => compactWithUnit(hull.volume, 'm³')) },
  ];
}

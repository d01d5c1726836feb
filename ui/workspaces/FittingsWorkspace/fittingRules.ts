// The module reference's rules: which rows a search shows, how requirement
// rows and the verdict read for the pilot, and how many of an item the pilot owns.
import type { AssetTable } from '../../core/esi/assetTable';
import type { PilotConnection } from '../../core/session/pilotStore';
import { matchCatalogRows } from '../../shell/catalogSearch';
import { checkEligibility, namedRequirements, type EligibilityResult, type NamedSkillLevel } from '../../static/eligibility';
import type { ModuleRecord } from '../../static/sdeFittings';
import { countText } from '../../shell/countText';

export const SHOWN_MODULE_LIMIT = 80;

export interface ModuleSearch {
  matchCount: number;
  shown: readonly ModuleRecord[];
}

export function searchModules(catalog: readonly ModuleRecord[], searchText: string): ModuleSearch {
  const matches = matchCatalogRows(catalog, searchText);
  return { matchCount: matches.length, shown: matches.slice(0, SHOWN_MODULE_LIMIT) };
}

export function moduleFactLine(row: ModuleRecord): string {
  const count = row.requirements.length;
  return `TYPE ${row.typeId} · ${count === 0 ? 'No explicit skill requirement' : countText(count, 'skill requirement', 'skill requirements')}`;
}

export interface OpeningSelection {
  typeId: number | undefined;
  searchText: string;
  /** said when the handed-over item is not a module or rig of the catalogue */
  notice?: string;
}

/** Where a hand-off lands once the catalogue is here: that row with its name searched, else the first row. */
export function openingSelection(catalog: readonly ModuleRecord[], handedOver: number | undefined): OpeningSelection {
  const row = handedOver === undefined ? undefined : catalog.find((entry) => entry.typeId === handedOver);
  if (row) return { typeId: row.typeId, searchText: row.name };
  const opening = { typeId: catalog[0]?.typeId, searchText: '' };
  if (handedOver === undefined) return opening;
  return {
    ...opening,
    notice: `Type #${handedOver} is not in the fitting reference: it lists modules and rigs only, not charges, drones, subsystems or cargo.`,
  };
}

/** The sum of numeric `quantity` over every asset row of this type, wherever it sits. */
export function ownedQuantity(assets: AssetTable, typeId: number): number {
  let total = 0;
  for (let row = 0; row < assets.count; row += 1) {
    if (assets.typeId(row) !== typeId) continue;
    const quantity = assets.quantity(row);
    if (quantity !== null) total += quantity;
  }
  return total;
}

export function moduleVerdict(row: ModuleRecord, trained: readonly NamedSkillLevel[] | undefined): EligibilityResult | undefined {
  if (!trained || row.requirements.length === 0) return undefined;
  return checkEligibility(namedRequirements(row.requirements), trained);
}

export interface RequirementRow {
  name: string;
  text: string;
  className: 'requirement-met' | 'requirement-missing' | 'requirement-unchecked';
}

export function requirementRows(
  row: ModuleRecord,
  pilot: PilotConnection | null,
  trained: readonly NamedSkillLevel[] | undefined,
): RequirementRow[] {
  const levels = new Map<string, number>();
  for (const skill of trained ?? []) levels.set(skill.name, skill.level);
  return namedRequirements(row.requirements).map((need) => {
    // Without a pilot or without the pilot's skills there is no level to show, only the requirement.
    if (!pilot || !trained) return { name: need.name, text: `LEVEL ${need.level}`, className: 'requirement-unchecked' };
    const have = levels.get(need.name) ?? 0;
    return {
      name: need.name,
      text: `YOU: ${have} / NEED: ${need.level}`,
      className: have >= need.level ? 'requirement-met' : 'requirement-missing',
    };
  });
}

export interface VerdictBlock {
  headline: string;
  line: string;
  ready: boolean;
  /** The pilot lacks published requirements (the view adds the training time). */
  missing?: boolean;
}

export function verdictBlock(
  row: ModuleRecord,
  pilot: PilotConnection | null,
  trained: readonly NamedSkillLevel[] | undefined,
): VerdictBlock {
  if (!pilot) return { headline: 'CONNECT A CHARACTER', line: 'Connect in Settings to compare against live skills.', ready: false };
  if (row.requirements.length === 0) {
    return {
      headline: 'NO SKILL CHECK NEEDED',
      line: 'CCP publishes no explicit skill requirement for this item.',
      ready: false,
    };
  }
  const verdict = moduleVerdict(row, trained);
  if (!verdict) {
    return {
      headline: 'LIVE SKILLS UNAVAILABLE',
      line: 'Live skill data is temporarily unavailable; no readiness result is being inferred.',
      ready: false,
    };
  }
  if (verdict.ready) return { headline: 'READY TO USE', line: `${pilot.characterName} meets every published requirement.`, ready: true };
  return {
    headline: 'MISSING SKILLS',
    line: `${countText(verdict.missing.length, 'requirement', 'requirements')} still missing.`,
    ready: false,
    missing: true,
  };
}

export function ownershipTexts(owned: number | undefined, status: string | undefined): { value: string; note: string } {
  if (owned === undefined) return { value: 'UNAVAILABLE', note: 'Authorized asset data required' };
  return { value: owned > 0 ? `${owned.toLocaleString()} OWNED` : 'NONE FOUND', note: status ?? 'LIVE DATA' };
}

// CORPORATION's saved-fit rules: the rows, the hand-off, the readiness verdict
// and the copy messages. No React here.
import type { SavedFitting } from '../../static/savedFitting';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import { checkEligibility, collectFitRequirements, type NamedSkillLevel } from '../../static/eligibility';
import type { ModuleRecord } from '../../static/sdeFittings';
import { getShipByTypeId, type SkillRequirement } from '../../static/ships';
import { eveFitText } from './fitText';
import { countText } from '../../shell/countText';

export const SHOWN_FIT_LIMIT = 8;

export const COPY_UNRESOLVED = 'Copy unavailable: CCP static names are still unresolved for one or more fitting items.';
export const COPY_DONE = 'EVE fitting text copied. Paste it into the EVE fitting window to import or verify it.';
export const COPY_REFUSED = 'ORVELLA could not write to the clipboard. Try the button again after focusing this window.';
export const NAMES_UNLOADABLE =
  'Copy unavailable: ORVELLA could not load its CCP static name table. Reopen this workspace to try again.';
export const PACKAGE_COPIED = 'Fit text copied.';

/** Looks up a type's static name; undefined when the table has none (or is not loaded yet). */
export type TypeNameLookup = (typeId: number) => string | undefined;

export function hullName(shipTypeId: number, typeName: TypeNameLookup): string | undefined {
  return getShipByTypeId(shipTypeId)?.name ?? typeName(shipTypeId);
}

export function hullLabel(shipTypeId: number, typeName: TypeNameLookup): string {
  return hullName(shipTypeId, typeName) ?? `Hull type #${shipTypeId}`;
}

export function itemLabel(typeId: number, typeName: TypeNameLookup): string {
  return typeName(typeId) ?? `Type #${typeId}`;
}

/** The second line of a fit row: hull, item entries (not distinct types), description. */
export function fitRowMeta(fitting: SavedFitting, typeName: TypeNameLookup): string {
  const parts = [hullLabel(fitting.ship_type_id, typeName), countText(fitting.items.length, 'item type', 'item types')];
  if (fitting.description !== '') parts.push(fitting.description);
  return parts.join(' · ');
}

/** The fitting a hand-off selects: the one with that ID, else none (the hand-off is consumed either way). */
export function handedOffFitting(fittings: readonly SavedFitting[], fittingId: number | undefined): number | undefined {
  if (fittingId === undefined) return undefined;
  return fittings.some((fitting) => fitting.fitting_id === fittingId) ? fittingId : undefined;
}

/**
 * The fit text is built before the click (the web view grants the clipboard only
 * to a click's own task): `text` when every name is known, otherwise the message
 * the button shows instead of copying.
 */
export type FitCopy = { kind: 'text'; text: string } | { kind: 'unresolved'; message: string } | { kind: 'loading' };

export function fitCopy(
  fitting: SavedFitting,
  names: { table?: { typeName: TypeNameLookup }; failed: boolean },
): FitCopy {
  if (names.failed) return { kind: 'unresolved', message: NAMES_UNLOADABLE };
  if (!names.table) return { kind: 'loading' };
  const { typeName } = names.table;
  const text = eveFitText(fitting, (typeId) => hullName(typeId, typeName));
  return text === undefined ? { kind: 'unresolved', message: COPY_UNRESOLVED } : { kind: 'text', text };
}

export interface FitReadiness {
  ready: boolean;
  missing: NamedSkillLevel[];
  unresolvedCount: number;
  status: TrainingSnapshot['status'];
  /** The merged requirements by skill ID and the snapshot judged, for the training time. */
  requirements: SkillRequirement[];
  training: TrainingSnapshot;
}

export function fitReadiness(
  fitting: SavedFitting,
  catalog: readonly ModuleRecord[],
  trained: readonly NamedSkillLevel[],
  training: TrainingSnapshot,
): FitReadiness {
  const { requirements, skillRequirements, unresolvedCount } = collectFitRequirements(fitting, catalog);
  const { ready, missing } = checkEligibility(requirements, trained);
  return { ready, missing, unresolvedCount, status: training.status, requirements: skillRequirements, training };
}

export function unresolvedSentence(count: number): string {
  return `${count} fitted item type${count === 1 ? '' : 's'} could not be classified as a module or rig, so they are not included in readiness.`;
}

/** Why readiness cannot be shown: the first missing source, or undefined while both still load. */
export function readinessUnavailableSentence(skillsFailed: boolean, catalogFailed: boolean): string | undefined {
  if (skillsFailed && catalogFailed) {
    return 'Readiness is unavailable: live skills and the CCP module catalogue could not be loaded. ORVELLA tries again every five minutes while this workspace is open.';
  }
  if (skillsFailed) {
    return 'Readiness is unavailable: live skills could not be loaded. ORVELLA tries again every five minutes while this workspace is open.';
  }
  if (catalogFailed) {
    return 'Readiness is unavailable: the CCP module catalogue could not be loaded. ORVELLA tries again every five minutes while this workspace is open.';
  }
  return undefined;
}

/** The catalogue's type IDs, for telling which fit items FITTINGS can show. */
export function catalogTypeIds(catalog: readonly ModuleRecord[] | undefined): ReadonlySet<number> | undefined {
  return catalog ? new Set(catalog.map((row) => row.typeId)) : undefined;
}

/**
 * VIEW ITEM is offered for catalogue items only: FITTINGS carries modules and
 * rigs, not charges, drones, subsystems or cargo. Until the catalogue is here
 * it is offered, and FITTINGS says so when the item is not in it.
 */
export function offersViewItem(typeId: number, catalogIds: ReadonlySet<number> | undefined): boolean {
  return catalogIds === undefined || catalogIds.has(typeId);
}

export const NOT_IN_REFERENCE = 'NOT IN FITTING REFERENCE';

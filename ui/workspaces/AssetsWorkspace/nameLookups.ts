// Which types of an opened location to ask ESI for: those with neither a
// static nor a looked-up name, skipping IDs that cannot be asked for and those
// already asked for during this visit (a type ESI never names would otherwise
// head every batch, and the next ones would never come).
import { isTypeId } from '../../core/esi/typeNames';

export const NAMES_PER_OPENING = 10;

export function typesToLookUp(
  typeIds: Iterable<number>,
  hasName: (typeId: number) => boolean,
  alreadyAsked: ReadonlySet<number>,
  limit = NAMES_PER_OPENING,
): number[] {
  const chosen: number[] = [];
  const seen = new Set<number>();
  for (const typeId of typeIds) {
    if (chosen.length >= limit) break;
    if (seen.has(typeId)) continue;
    seen.add(typeId);
    if (!isTypeId(typeId) || hasName(typeId) || alreadyAsked.has(typeId)) continue;
    chosen.push(typeId);
  }
  return chosen;
}

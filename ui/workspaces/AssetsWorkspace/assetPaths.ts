// The path from a row's place down to the row: the ships and containers that
// hold it (by the name their owner gave them, else their type name) and the
// row's own flag: "Badger › Cargo", "Rook's Mule › Station Container › Locked".
import { holdersOf, type AssetPlaces } from '../../core/esi/assetPlaces';
import type { AssetTable } from '../../core/esi/assetTable';

export const PATH_SEPARATOR = ' › ';

export function itemLabel(
  table: AssetTable,
  row: number,
  typeName: (typeId: number) => string | undefined,
  givenNames: ReadonlyMap<number, string>,
): string {
  const itemId = table.itemId(row);
  const given = itemId === null ? undefined : givenNames.get(itemId);
  const typeId = table.typeId(row);
  return given ?? typeName(typeId) ?? `TYPE ${typeId}`;
}

/** The holders and the row's own flag, from the place down. */
export function pathWithin(
  table: AssetTable,
  places: AssetPlaces,
  row: number,
  typeName: (typeId: number) => string | undefined,
  givenNames: ReadonlyMap<number, string>,
): string {
  const steps = holdersOf(places, row).map((holder) => itemLabel(table, holder, typeName, givenNames));
  const flag = table.locationFlag(row);
  if (flag !== '') steps.push(flag);
  return steps.join(PATH_SEPARATOR);
}

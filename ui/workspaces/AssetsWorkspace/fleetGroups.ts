// The owned fleet as compact groups: one per hull type and root place, with
// its hulls (packaged stacks and assembled ships alike) in table order.
// Groups with the most hulls come first, then by hull name and place.
import { assetPlacesOf } from '../../core/esi/assetPlaces';
import type { AssetTable } from '../../core/esi/assetTable';
import { compareNames } from '../../static/nameOrder';

export interface FleetGroup {
  key: string;
  typeId: number;
  hullName: string;
  /** place slot */
  place: number;
  /** the hull rows */
  readonly rows: number[];
  /** hulls counted by quantity (a packaged stack of 5 counts 5) */
  hulls: number;
}

// Above this many groups the fleet starts folded, so the inventory search is on the first screen.
export const FLEET_FOLD_ABOVE = 20;

// The grouping of a table's hulls, done once per table: labels (and so the
// order) change while station names arrive, the groups do not.
const grouped = new WeakMap<AssetTable, { hullName: (typeId: number) => string | undefined; groups: readonly FleetGroup[] }>();

function groupHulls(table: AssetTable, hullName: (typeId: number) => string | undefined): readonly FleetGroup[] {
  const kept = grouped.get(table);
  if (kept && kept.hullName === hullName) return kept.groups;
  const { placeOf, places } = assetPlacesOf(table);
  const byKey = new Map<string, FleetGroup>();
  for (let row = 0; row < table.count; row += 1) {
    const typeId = table.typeId(row);
    const name = hullName(typeId);
    if (name === undefined) continue;
    const place = placeOf[row];
    const key = `${typeId}@${places[place].key}`;
    let group = byKey.get(key);
    if (!group) byKey.set(key, (group = { key, typeId, hullName: name, place, rows: [], hulls: 0 }));
    group.rows.push(row);
    const quantity = table.quantity(row);
    group.hulls += table.isSingleton(row) || quantity === null || quantity < 1 ? 1 : quantity;
  }
  const groups = [...byKey.values()];
  grouped.set(table, { hullName, groups });
  return groups;
}

export function buildFleetGroups(
  table: AssetTable,
  hullName: (typeId: number) => string | undefined,
  placeRank: (slot: number) => number,
): FleetGroup[] {
  return [...groupHulls(table, hullName)].sort(
    (a, b) => b.hulls - a.hulls || compareNames(a.hullName, b.hullName) || placeRank(a.place) - placeRank(b.place),
  );
}

// The inventory of one asset snapshot, indexed once so that a keystroke's
// filter and regrouping stay fast on 100,000 rows. Rows are read leniently:
// the loader only promises a numeric type_id, so every other field may be
// missing or of the wrong kind without breaking the view.
import type { EsiAssetRow } from '../../core/esi/characterSync';

export interface InventoryRow {
  typeId: number;
  itemId: number | null;
  quantity: number | null;
  locationType: string;
  /** decimal text of the location ID, "unknown" when ESI gave none */
  locationId: string;
  locationFlag: string;
  singleton: boolean;
  /** location type + ":" + location ID */
  key: string;
}

const finiteNumber = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

function idText(value: unknown): string {
  if (typeof value === 'number' && Number.isSafeInteger(value)) return String(value);
  return 'unknown';
}

export function readInventoryRow(row: EsiAssetRow): InventoryRow {
  const locationType = typeof row.location_type === 'string' && row.location_type !== '' ? row.location_type : 'unknown';
  const locationId = idText(row.location_id);
  return {
    typeId: row.type_id,
    itemId: finiteNumber(row.item_id),
    quantity: finiteNumber(row.quantity),
    locationType,
    locationId,
    locationFlag: typeof row.location_flag === 'string' ? row.location_flag : '',
    singleton: row.is_singleton === true,
    key: `${locationType}:${locationId}`,
  };
}

export type NameOf = (typeId: number) => string | undefined;

export interface InventoryIndex {
  readonly rows: readonly InventoryRow[];
  /** every row at a location, in snapshot order (search ignored) */
  readonly byLocation: ReadonlyMap<string, readonly number[]>;
  /** search text after the item name: " type_id location_id location_type location_flag", lower case */
  readonly rest: readonly string[];
}

export function buildInventoryIndex(assets: readonly EsiAssetRow[]): InventoryIndex {
  const rows: InventoryRow[] = new Array(assets.length);
  const rest: string[] = new Array(assets.length);
  const byLocation = new Map<string, number[]>();
  for (let i = 0; i < assets.length; i += 1) {
    const row = readInventoryRow(assets[i]);
    rows[i] = row;
    rest[i] = ` ${row.typeId} ${row.locationId} ${row.locationType} ${row.locationFlag}`.toLowerCase();
    const members = byLocation.get(row.key);
    if (members) members.push(i);
    else byLocation.set(row.key, [i]);
  }
  return { rows, byLocation, rest };
}

export interface FilterResult {
  query: string;
  /** the name function the result was computed with */
  nameOf: NameOf;
  matches: readonly number[] | null;
}

/**
 * The rows whose text (item name, type_id, location_id, location_type,
 * location_flag, single spaces, lower case) contains the trimmed, lower-case
 * query; null means every row. A query that extends the previous one under the
 * same names only re-checks the previous matches.
 */
export function filterInventory(
  index: InventoryIndex,
  query: string,
  nameOf: NameOf,
  previous?: FilterResult,
): FilterResult {
  const needle = query.trim().toLowerCase();
  if (needle === '') return { query: needle, nameOf, matches: null };
  const candidates =
    previous && previous.nameOf === nameOf && previous.matches !== null && needle.includes(previous.query)
      ? previous.matches
      : null;
  const lowerNames = new Map<number, string>();
  const lowerName = (typeId: number) => {
    let lower = lowerNames.get(typeId);
    if (lower === undefined) {
      lower = (nameOf(typeId) ?? '').toLowerCase();
      lowerNames.set(typeId, lower);
    }
    return lower;
  };
  // Without a blank the query cannot run across the name and the rest.
  const spansParts = needle.includes(' ');
  const { rows, rest } = index;
  const matches: number[] = [];
  const test = (i: number) => {
    const name = lowerName(rows[i].typeId);
    const hit = spansParts ? (name + rest[i]).includes(needle) : rest[i].includes(needle) || name.includes(needle);
    if (hit) matches.push(i);
  };
  if (candidates) for (const i of candidates) test(i);
  else for (let i = 0; i < rows.length; i += 1) test(i);
  return { query: needle, nameOf, matches };
}

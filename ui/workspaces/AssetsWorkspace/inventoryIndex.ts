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
  readonly assets: readonly EsiAssetRow[];
  /** type_id of each row */
  readonly typeIds: readonly number[];
  /** location group key of each row */
  readonly keys: readonly string[];
  /** every row at a location, in snapshot order (search ignored) */
  readonly byLocation: ReadonlyMap<string, readonly number[]>;
  /** search text after the item name: " type_id location_id location_type location_flag", lower case */
  readonly rest: readonly string[];
}

/** One row read leniently; rows are read this way only when they are drawn. */
export function inventoryRowAt(index: InventoryIndex, i: number): InventoryRow {
  return readInventoryRow(index.assets[i]);
}

export function buildInventoryIndex(assets: readonly EsiAssetRow[]): InventoryIndex {
  const count = assets.length;
  const typeIds: number[] = new Array(count);
  const keys: string[] = new Array(count);
  const rest: string[] = new Array(count);
  const byLocation = new Map<string, number[]>();
  // Location types and flags are a handful of words: lower-case each once.
  const lower = new Map<string, string>();
  const lowerOf = (text: string) => {
    let value = lower.get(text);
    if (value === undefined) {
      value = text.toLowerCase();
      lower.set(text, value);
    }
    return value;
  };
  for (let i = 0; i < count; i += 1) {
    const asset = assets[i];
    const locationType = typeof asset.location_type === 'string' && asset.location_type !== '' ? asset.location_type : 'unknown';
    const locationId = idText(asset.location_id);
    const flag = typeof asset.location_flag === 'string' ? asset.location_flag : '';
    const key = `${locationType}:${locationId}`;
    typeIds[i] = asset.type_id;
    keys[i] = key;
    rest[i] = ` ${asset.type_id} ${locationId} ${lowerOf(locationType)} ${lowerOf(flag)}`;
    const members = byLocation.get(key);
    if (members) members.push(i);
    else byLocation.set(key, [i]);
  }
  return { assets, typeIds, keys, byLocation, rest };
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
  // A match can run across the name and the rest only at a blank of the query
  // (the rest starts with one): note, per type, the blanks where its name ends
  // with the part of the query before them.
  const blanks: number[] = [];
  for (let at = 1; at < needle.length; at += 1) if (needle[at] === ' ') blanks.push(at);
  const perType = new Map<number, { name: string; spans: number[] }>();
  const typeInfo = (typeId: number) => {
    let info = perType.get(typeId);
    if (info === undefined) {
      const name = (nameOf(typeId) ?? '').toLowerCase();
      info = { name, spans: name === '' ? [] : blanks.filter((at) => name.endsWith(needle.slice(0, at))) };
      perType.set(typeId, info);
    }
    return info;
  };
  const { typeIds, rest } = index;
  const matches: number[] = [];
  const test = (i: number) => {
    const info = typeInfo(typeIds[i]);
    const text = rest[i];
    if (text.includes(needle) || info.name.includes(needle) || info.spans.some((at) => text.startsWith(needle.slice(at)))) {
      matches.push(i);
    }
  };
  if (candidates) for (const i of candidates) test(i);
  else for (let i = 0; i < typeIds.length; i += 1) test(i);
  return { query: needle, nameOf, matches };
}

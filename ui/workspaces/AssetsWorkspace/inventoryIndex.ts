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
  /** location group key of each row (one shared string per location) */
  readonly keys: readonly string[];
  /** every row at a location, in snapshot order (search ignored) */
  readonly byLocation: ReadonlyMap<string, readonly number[]>;
  /** distinct type IDs; `typeSlots[i]` points into it */
  readonly types: readonly number[];
  readonly typeSlots: Int32Array;
  /**
   * distinct search tails " location_id location_type location_flag" (lower
   * case), one per location and flag; `tailSlots[i]` points into it. A row's
   * search text is its item name, " ", its type_id, then its tail.
   */
  readonly tails: readonly string[];
  readonly tailSlots: Int32Array;
}

/** One row read leniently; rows are read this way only when they are drawn. */
export function inventoryRowAt(index: InventoryIndex, i: number): InventoryRow {
  return readInventoryRow(index.assets[i]);
}

interface LocationEntry {
  key: string;
  members: number[];
  /** tail slot per location_flag */
  tailByFlag: Map<string, number>;
  /** " location_id location_type", lower case */
  tailStart: string;
}

// Indexing does no per-row string work: a snapshot holds a few thousand
// locations, flags and types, so every string is built once for each of those
// and rows only hold small integer slots (100,000 fresh strings per snapshot
// cost more in garbage collection than in building them).
export function buildInventoryIndex(assets: readonly EsiAssetRow[]): InventoryIndex {
  const count = assets.length;
  const typeIds: number[] = new Array(count);
  const keys: string[] = new Array(count);
  const typeSlots = new Int32Array(count);
  const tailSlots = new Int32Array(count);
  const types: number[] = [];
  const slotOfType = new Map<number, number>();
  const tails: string[] = [];
  const locations: LocationEntry[] = [];
  // location type → location ID (NaN for one that is not a safe integer) → entry
  const byType = new Map<string, Map<number, LocationEntry>>();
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
    const typeId = asset.type_id;
    typeIds[i] = typeId;
    let typeSlot = slotOfType.get(typeId);
    if (typeSlot === undefined) {
      typeSlot = types.length;
      types.push(typeId);
      slotOfType.set(typeId, typeSlot);
    }
    typeSlots[i] = typeSlot;

    const rawType = asset.location_type;
    const locationType = typeof rawType === 'string' && rawType !== '' ? rawType : 'unknown';
    const rawId = asset.location_id;
    const idKey = typeof rawId === 'number' && Number.isSafeInteger(rawId) ? rawId : Number.NaN;
    let ofType = byType.get(locationType);
    if (ofType === undefined) byType.set(locationType, (ofType = new Map()));
    let location = ofType.get(idKey);
    if (location === undefined) {
      const locationId = idText(rawId);
      location = {
        key: `${locationType}:${locationId}`,
        members: [],
        tailByFlag: new Map(),
        tailStart: ` ${locationId} ${lowerOf(locationType)}`,
      };
      ofType.set(idKey, location);
      locations.push(location);
    }
    keys[i] = location.key;
    location.members.push(i);

    const flag = typeof asset.location_flag === 'string' ? asset.location_flag : '';
    let tailSlot = location.tailByFlag.get(flag);
    if (tailSlot === undefined) {
      tailSlot = tails.length;
      tails.push(`${location.tailStart} ${lowerOf(flag)}`);
      location.tailByFlag.set(flag, tailSlot);
    }
    tailSlots[i] = tailSlot;
  }
  const byLocation = new Map<string, number[]>();
  for (const location of locations) byLocation.set(location.key, location.members);
  return { assets, typeIds, keys, byLocation, types, typeSlots, tails, tailSlots };
}

export interface FilterResult {
  query: string;
  /** the name function the result was computed with */
  nameOf: NameOf;
  matches: readonly number[] | null;
}

const UNKNOWN = 0;
const MATCH = 1;
const NO_MATCH = 2;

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
  const { types, typeSlots, tails, tailSlots } = index;
  // Each type's text ("name type_id") and each tail is checked once. A match
  // can run across the two only at a blank of the query (a tail starts with
  // one): note, per type, the rest of the query after each blank where its
  // text ends with the part before it.
  const blanks: number[] = [];
  for (let at = 1; at < needle.length; at += 1) if (needle[at] === ' ') blanks.push(at);
  const typeState = new Uint8Array(types.length);
  const typeSpans: (string[] | undefined)[] = new Array(types.length);
  const tailState = new Uint8Array(tails.length);
  const matches: number[] = [];
  const test = (i: number) => {
    const typeSlot = typeSlots[i];
    let state = typeState[typeSlot];
    if (state === UNKNOWN) {
      const typeId = types[typeSlot];
      const head = `${(nameOf(typeId) ?? '').toLowerCase()} ${typeId}`;
      state = head.includes(needle) ? MATCH : NO_MATCH;
      typeState[typeSlot] = state;
      if (state === NO_MATCH && blanks.length > 0) {
        const spans = blanks.filter((at) => head.endsWith(needle.slice(0, at))).map((at) => needle.slice(at));
        if (spans.length > 0) typeSpans[typeSlot] = spans;
      }
    }
    if (state === MATCH) {
      matches.push(i);
      return;
    }
    const tailSlot = tailSlots[i];
    let tailMatch = tailState[tailSlot];
    if (tailMatch === UNKNOWN) {
      tailMatch = tails[tailSlot].includes(needle) ? MATCH : NO_MATCH;
      tailState[tailSlot] = tailMatch;
    }
    const spans = typeSpans[typeSlot];
    if (tailMatch === MATCH || (spans !== undefined && spans.some((rest) => tails[tailSlot].startsWith(rest)))) matches.push(i);
  };
  if (candidates) for (const i of candidates) test(i);
  else for (let i = 0; i < typeSlots.length; i += 1) test(i);
  return { query: needle, nameOf, matches };
}

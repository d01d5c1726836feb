// The inventory of one asset table, indexed once so that a keystroke's filter
// and regrouping stay fast on 120,000 rows. Rows are grouped by their root
// place (station, structure or system, found through the asset list), and the
// search also matches each place's name, system and region.
import { assetPlacesOf, type AssetPlaces } from '../../core/esi/assetPlaces';
import type { AssetTable } from '../../core/esi/assetTable';

export type NameOf = (typeId: number) => string | undefined;
/** lower-case search text of a place slot */
export type PlaceTextOf = (slot: number) => string;

export interface InventoryIndex {
  readonly table: AssetTable;
  readonly places: AssetPlaces;
  /** every row, by place slot; the rows of slot s are `placeRows[placeStarts[s] … placeStarts[s + 1]]`, in table order */
  readonly placeRows: Int32Array;
  readonly placeStarts: Int32Array;
}

/** What the search reads, built on the first search (or ahead, once the list is drawn). */
export interface SearchSlots {
  /** distinct type IDs; `typeSlots[row]` points into it */
  readonly types: readonly number[];
  readonly typeSlots: Int32Array;
  /**
   * distinct search tails " location_id location_type location_flag" (lower
   * case), one per direct location and flag; `tailSlots[row]` points into it.
   * A row's own search text is its item name, " ", its type_id, then its tail.
   */
  readonly tails: readonly string[];
  readonly tailSlots: Int32Array;
}

function idText(value: number | null): string {
  return value !== null && Number.isSafeInteger(value) ? String(value) : 'unknown';
}

const indexes = new WeakMap<AssetTable, InventoryIndex>();

/**
 * The index of a table, built on first use and kept as long as the table
 * lives: a table stays the same while the pilot's assets are fresh, so
 * opening MY STUFF again does not index 120,000 rows again.
 */
export function inventoryIndexOf(table: AssetTable): InventoryIndex {
  let index = indexes.get(table);
  if (!index) indexes.set(table, (index = buildInventoryIndex(table)));
  return index;
}

/** Rows sorted by place slot (table order within a slot), as a counting sort into one typed array. */
function rowsByPlace(rows: ArrayLike<number> | null, count: number, placeOf: Int32Array, placeCount: number) {
  const starts = new Int32Array(placeCount + 1);
  const total = rows === null ? count : rows.length;
  for (let at = 0; at < total; at += 1) starts[placeOf[rows === null ? at : rows[at]] + 1] += 1;
  for (let slot = 0; slot < placeCount; slot += 1) starts[slot + 1] += starts[slot];
  const next = starts.slice(0, placeCount);
  const sorted = new Int32Array(total);
  for (let at = 0; at < total; at += 1) {
    const row = rows === null ? at : rows[at];
    sorted[next[placeOf[row]]++] = row;
  }
  return { sorted, starts };
}

export function buildInventoryIndex(table: AssetTable): InventoryIndex {
  const places = assetPlacesOf(table);
  const { sorted, starts } = rowsByPlace(null, table.count, places.placeOf, places.places.length);
  return { table, places, placeRows: sorted, placeStarts: starts };
}

const searchSlots = new WeakMap<InventoryIndex, SearchSlots>();

/** The search's slots of an index, built once: drawing the list does not wait for them. */
export function searchSlotsOf(index: InventoryIndex): SearchSlots {
  let slots = searchSlots.get(index);
  if (!slots) searchSlots.set(index, (slots = buildSearchSlots(index.table)));
  return slots;
}

// No per-row string work: a table holds a few thousand locations, flags and
// types, so each string is built once for each of those and rows hold small
// integer slots.
function buildSearchSlots(table: AssetTable): SearchSlots {
  const count = table.count;
  const typeSlots = new Int32Array(count);
  const tailSlots = new Int32Array(count);
  const types: number[] = [];
  const slotOfType = new Map<number, number>();
  const tails: string[] = [];
  // location type → location ID → flag slot → tail slot
  const tailIndex = new Map<string, Map<number, Map<number, number>>>();
  for (let row = 0; row < count; row += 1) {
    const typeId = table.typeId(row);
    let typeSlot = slotOfType.get(typeId);
    if (typeSlot === undefined) {
      typeSlot = types.length;
      types.push(typeId);
      slotOfType.set(typeId, typeSlot);
    }
    typeSlots[row] = typeSlot;

    const locationType = table.locationType(row) || 'unknown';
    const locationId = table.locationId(row);
    let ofType = tailIndex.get(locationType);
    if (!ofType) tailIndex.set(locationType, (ofType = new Map()));
    const idKey = locationId !== null && Number.isSafeInteger(locationId) ? locationId : -1;
    let ofLocation = ofType.get(idKey);
    if (!ofLocation) ofType.set(idKey, (ofLocation = new Map()));
    const flagSlot = table.flagSlot(row);
    let tailSlot = ofLocation.get(flagSlot);
    if (tailSlot === undefined) {
      tailSlot = tails.length;
      tails.push(` ${idText(locationId)} ${locationType} ${table.locationFlag(row)}`.toLowerCase());
      ofLocation.set(flagSlot, tailSlot);
    }
    tailSlots[row] = tailSlot;
  }
  return { types, typeSlots, tails, tailSlots };
}

export interface FilterResult {
  query: string;
  /** the name functions the result was computed with */
  nameOf: NameOf;
  placeTextOf: PlaceTextOf;
  /** matching rows in table order; null means every row */
  matches: Int32Array | null;
}

const UNKNOWN = 0;
const MATCH = 1;
const NO_MATCH = 2;

/**
 * The rows whose text (item name, type_id, location_id, location_type,
 * location_flag, single spaces, lower case) or whose place's name, system or
 * region contains the trimmed, lower-case query; null means every row. A
 * query that extends the previous one under the same names only re-checks
 * the previous matches.
 */
export function filterInventory(
  index: InventoryIndex,
  query: string,
  nameOf: NameOf,
  placeTextOf: PlaceTextOf,
  previous?: FilterResult,
): FilterResult {
  const needle = query.trim().toLowerCase();
  if (needle === '') return { query: needle, nameOf, placeTextOf, matches: null };
  const candidates =
    previous &&
    previous.nameOf === nameOf &&
    previous.placeTextOf === placeTextOf &&
    previous.matches !== null &&
    needle.includes(previous.query)
      ? previous.matches
      : null;
  const { places } = index;
  const { types, typeSlots, tails, tailSlots } = searchSlotsOf(index);
  const { placeOf } = places;
  // Each type's text ("name type_id"), each tail and each place is checked
  // once. A match can run across type text and tail only at a blank of the
  // query (a tail starts with one): note, per type, the rest of the query
  // after each blank where its text ends with the part before it.
  const blanks: number[] = [];
  for (let at = 1; at < needle.length; at += 1) if (needle[at] === ' ') blanks.push(at);
  const typeState = new Uint8Array(types.length);
  const typeSpans: (string[] | undefined)[] = new Array(types.length);
  const tailState = new Uint8Array(tails.length);
  const placeState = new Uint8Array(places.places.length);
  const found = new Int32Array(candidates ? candidates.length : typeSlots.length);
  let matched = 0;
  const test = (row: number) => {
    const place = placeOf[row];
    let placeMatch = placeState[place];
    if (placeMatch === UNKNOWN) {
      placeMatch = placeTextOf(place).includes(needle) ? MATCH : NO_MATCH;
      placeState[place] = placeMatch;
    }
    if (placeMatch === MATCH) {
      found[matched++] = row;
      return;
    }
    const typeSlot = typeSlots[row];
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
      found[matched++] = row;
      return;
    }
    const tailSlot = tailSlots[row];
    let tailMatch = tailState[tailSlot];
    if (tailMatch === UNKNOWN) {
      tailMatch = tails[tailSlot].includes(needle) ? MATCH : NO_MATCH;
      tailState[tailSlot] = tailMatch;
    }
    const spans = typeSpans[typeSlot];
    if (tailMatch === MATCH || (spans !== undefined && spans.some((rest) => tails[tailSlot].startsWith(rest)))) found[matched++] = row;
  };
  if (candidates) for (let at = 0; at < candidates.length; at += 1) test(candidates[at]);
  else for (let row = 0; row < typeSlots.length; row += 1) test(row);
  return { query: needle, nameOf, placeTextOf, matches: found.subarray(0, matched) };
}

export interface PlaceGroup {
  key: string;
  /** place slot */
  slot: number;
  /** rows, in table order */
  rows: Int32Array;
}

/**
 * The matching rows grouped by place: most rows first, then by `rank` (the
 * place's position in label order), so a keystroke compares numbers only.
 */
export function groupByPlace(index: InventoryIndex, matches: Int32Array | null, rank: (slot: number) => number): PlaceGroup[] {
  const { places } = index;
  const { sorted, starts } =
    matches === null
      ? { sorted: index.placeRows, starts: index.placeStarts }
      : rowsByPlace(matches, index.table.count, places.placeOf, places.places.length);
  const groups: PlaceGroup[] = [];
  for (let slot = 0; slot < places.places.length; slot += 1) {
    if (starts[slot + 1] > starts[slot]) groups.push({ key: places.places[slot].key, slot, rows: sorted.subarray(starts[slot], starts[slot + 1]) });
  }
  return groups.sort((a, b) => b.rows.length - a.rows.length || rank(a.slot) - rank(b.slot));
}

// Where each asset is: its root place (an NPC station, a player structure or a
// solar system), found through the asset list itself by following an item's
// location_id to the item that holds it, then on up. Worked out once per
// asset table and shared by every view that reads it.
import type { AssetTable } from './assetTable';

export type PlaceKind = 'station' | 'structure' | 'solar_system' | 'unresolved';

/** Why a place cannot be named. */
export type UnresolvedReason =
  /** held by an item that is not in this pilot's asset list */
  | 'holder-missing'
  /** the holders hold each other in a circle */
  | 'loop'
  /** a location type or ID ORVELLA cannot place */
  | 'unknown-location';

export interface AssetPlace {
  /** "station:60003760", "structure:1030000000001", "solar_system:30000142", "unresolved:…" */
  key: string;
  kind: PlaceKind;
  /** the station, structure or system ID; for an unresolved place, the ID it stops at (null when none) */
  id: number | null;
  /** a structure's system, when the asset list itself tells it */
  systemId: number | null;
  reason?: UnresolvedReason;
  /** the location type the walk stopped at, for an unknown location */
  locationType?: string;
}

export interface AssetPlaces {
  readonly places: readonly AssetPlace[];
  /** place slot of each row */
  readonly placeOf: Int32Array;
  /** the row holding each row, -1 when a station, structure or system holds it */
  readonly holderOf: Int32Array;
}

// The flags of an item sitting in a structure's own hangars (a ship's or a
// container's contents carry other flags: Cargo, Locked, HiSlot0 …).
const STRUCTURE_FLAGS = new Set([
  'Hangar',
  'HangarAll',
  'Deliveries',
  'CorpDeliveries',
  'AssetSafety',
  'StructureFuel',
  'StructureDeedSlot',
  'QuantumCoreRoom',
  'MoonMaterialBay',
]);

export function isStructureFlag(flag: string): boolean {
  return STRUCTURE_FLAGS.has(flag) || flag.startsWith('ServiceSlot') || flag.startsWith('CorpSAG');
}

// ---- Rows by item ID -----------------------------------------------------

/** item_id → row, as two sorted arrays (a few bytes per row, no Map of 120,000 entries). */
export interface ItemIndex {
  rowOf(itemId: number): number;
}

function buildItemIndex(table: AssetTable): ItemIndex {
  const all = new Float64Array(table.count);
  const order: number[] = [];
  let sorted = true;
  for (let row = 0; row < table.count; row += 1) {
    const id = table.itemId(row);
    if (id === null) continue;
    all[row] = id;
    if (order.length > 0 && all[order[order.length - 1]] > id) sorted = false;
    order.push(row);
  }
  // ESI lists items mostly in ID order: often nothing needs sorting.
  if (!sorted) order.sort((a, b) => all[a] - all[b]);
  const ids = new Float64Array(order.length);
  const rows = new Int32Array(order.length);
  for (let index = 0; index < order.length; index += 1) {
    ids[index] = all[order[index]];
    rows[index] = order[index];
  }
  return {
    rowOf(itemId: number) {
      let low = 0;
      let high = ids.length - 1;
      while (low <= high) {
        const middle = (low + high) >> 1;
        const id = ids[middle];
        if (id === itemId) return rows[middle];
        if (id < itemId) low = middle + 1;
        else high = middle - 1;
      }
      return -1;
    },
  };
}

const itemIndexes = new WeakMap<AssetTable, ItemIndex>();

export function itemIndexOf(table: AssetTable): ItemIndex {
  let index = itemIndexes.get(table);
  if (!index) itemIndexes.set(table, (index = buildItemIndex(table)));
  return index;
}

// ---- Root places ---------------------------------------------------------

const UNKNOWN = -2;
const VISITING = -3;

function computePlaces(table: AssetTable): AssetPlaces {
  const count = table.count;
  const items = itemIndexOf(table);
  const placeOf = new Int32Array(count).fill(UNKNOWN);
  const holderOf = new Int32Array(count).fill(-1);
  const places: AssetPlace[] = [];
  // Stations, systems and structures are looked up by number (no string per
  // row); the rare unresolved places by their key.
  const numbered = { station: new Map<number, number>(), solar_system: new Map<number, number>(), structure: new Map<number, number>() };
  const unresolved = new Map<string, number>();
  const slotOf = (place: Omit<AssetPlace, 'key'>): number => {
    const byId = place.kind === 'unresolved' || place.id === null ? undefined : numbered[place.kind];
    let slot = byId ? byId.get(place.id as number) : undefined;
    if (slot !== undefined) return slot;
    const key =
      place.kind === 'unresolved'
        ? `unresolved:${place.reason}:${place.locationType ?? ''}:${place.id ?? 'none'}`
        : `${place.kind}:${place.id}`;
    if (!byId) {
      slot = unresolved.get(key);
      if (slot !== undefined) return slot;
    }
    slot = places.length;
    places.push({ key, ...place });
    if (byId) byId.set(place.id as number, slot);
    else unresolved.set(key, slot);
    return slot;
  };

  // Where a row's own location points, without looking at its holder's place.
  const directPlace = (row: number): { slot: number } | { holder: number } => {
    const type = table.locationType(row);
    const id = table.locationId(row);
    const validId = id !== null && Number.isSafeInteger(id) && id > 0;
    if (validId && type === 'station') return { slot: slotOf({ kind: 'station', id, systemId: null }) };
    if (validId && type === 'solar_system') return { slot: slotOf({ kind: 'solar_system', id, systemId: null }) };
    if (validId && (type === 'item' || type === 'other')) {
      const holder = items.rowOf(id);
      const flag = table.locationFlag(row);
      if (holder >= 0 && holder !== row) {
        // A structure in space that the list itself holds: its system is known.
        if (isStructureFlag(flag) && table.locationType(holder) === 'solar_system') {
          return { slot: slotOf({ kind: 'structure', id, systemId: table.locationId(holder) }) };
        }
        return { holder };
      }
      if (holder === row) return { slot: slotOf({ kind: 'unresolved', id, systemId: null, reason: 'loop' }) };
      if (type === 'other' || isStructureFlag(flag)) return { slot: slotOf({ kind: 'structure', id, systemId: null }) };
      return { slot: slotOf({ kind: 'unresolved', id, systemId: null, reason: 'holder-missing' }) };
    }
    return {
      slot: slotOf({ kind: 'unresolved', id: validId ? id : null, systemId: null, reason: 'unknown-location', locationType: type }),
    };
  };

  const chain: number[] = [];
  for (let start = 0; start < count; start += 1) {
    if (placeOf[start] !== UNKNOWN) continue;
    // Walk up until a row whose place is known or a root; then hand the place down.
    let row = start;
    let slot = UNKNOWN;
    chain.length = 0;
    for (;;) {
      const known = placeOf[row];
      if (known >= 0) {
        slot = known;
        break;
      }
      if (known === VISITING) {
        // Back at a row of this walk: the holders form a circle.
        slot = slotOf({ kind: 'unresolved', id: table.itemId(row), systemId: null, reason: 'loop' });
        break;
      }
      placeOf[row] = VISITING;
      chain.push(row);
      const direct = directPlace(row);
      if ('slot' in direct) {
        slot = direct.slot;
        break;
      }
      holderOf[row] = direct.holder;
      row = direct.holder;
    }
    for (const member of chain) placeOf[member] = slot;
  }
  return { places, placeOf, holderOf };
}

const computed = new WeakMap<AssetTable, AssetPlaces>();

/** The root place of every row of `table`, computed once per table. */
export function assetPlacesOf(table: AssetTable): AssetPlaces {
  let places = computed.get(table);
  if (!places) computed.set(table, (places = computePlaces(table)));
  return places;
}

/** The rows holding `row`, outermost first (empty for a row sitting straight in its place). */
export function holdersOf(places: AssetPlaces, row: number): number[] {
  const holders: number[] = [];
  const seen = new Set<number>([row]);
  for (let holder = places.holderOf[row]; holder >= 0 && !seen.has(holder); holder = places.holderOf[holder]) {
    seen.add(holder);
    holders.unshift(holder);
  }
  return holders;
}

/** The root place of the item with this ID, or undefined when the table does not hold it. */
export function placeOfItem(table: AssetTable, itemId: number): AssetPlace | undefined {
  const row = itemIndexOf(table).rowOf(itemId);
  if (row < 0) return undefined;
  const { places, placeOf } = assetPlacesOf(table);
  return places[placeOf[row]];
}

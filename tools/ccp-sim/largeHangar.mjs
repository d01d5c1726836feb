// A veteran industrialist's hangar of any size, for scale tests: loose
// stacks in five trade-hub stations, fitted hulls, packaged hulls, station
// containers holding secure containers that hold more items, and a Rorqual in
// space with hulls in its ship hangar. Deterministic for a given row count:
// the same count always gives the same rows, item IDs and page split. Every
// type ID is a real EVE type that the simulator's type endpoint knows.
//
//   import { generateLargeHangar } from './largeHangar.mjs';
//   const pages = generateLargeHangar({ rowCount: 100_000 });   // 100 pages of 1,000 rows

export const LARGE_HANGAR_PILOT_ID = 90000005;
export const LARGE_HANGAR_DEFAULT_ROWS = 120_000;
export const ESI_ASSET_PAGE_SIZE = 1000;

const STATIONS = [60003760, 60011866, 60008494, 60004588, 60005686];
const JITA_SYSTEM = 30000142;
const FIRST_ITEM_ID = 1095000000001;

// Stackable goods: [type_id, largest stack].
const STACKS = [
  [34, 40_000_000], [35, 12_000_000], [36, 3_000_000], [37, 800_000], [39, 90_000], [40, 40_000],
  [1230, 2_000_000], [62516, 400_000], [16272, 200_000], [4051, 60_000], [44992, 50],
  [262, 2000], [210, 20_000], [30013, 64], [2454, 20], [2185, 10], [10246, 15],
  [482, 12], [438, 6], [22542, 8], [28576, 4], [31117, 10], [3057, 4], [3540, 3], [11269, 5],
  [25894, 3], [2048, 6], [22175, 3], [22177, 3], [31213, 4], [17938, 3], [1319, 6], [3831, 5],
  [377, 8], [2404, 6], [17482, 4], [32819, 3], [31119, 4], [58945, 1],
];
const HULLS = [32880, 17480, 1944, 605, 607, 24692, 17476, 22544, 33697, 11129];
const STATION_CONTAINER = 17366;
const SECURE_CONTAINER = 3465;
const RORQUAL = 28352;
// Fitted modules by slot kind.
const FITTINGS = {
  HiSlot: [482, 3057, 17482, 17938, 2404],
  MedSlot: [438, 3831, 377, 22175, 22177],
  LoSlot: [22542, 28576, 3540, 11269, 2048, 1319],
  RigSlot: [31117, 25894, 31213, 32819, 31119],
};

// A small seeded generator (mulberry32): the same seed gives the same hangar.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function asset(item_id, type_id, location_id, location_type, location_flag, is_singleton, quantity = 1) {
  return { is_singleton, item_id, location_flag, location_id, location_type, quantity, type_id };
}

/**
 * All rows of a hangar of `rowCount` rows, split into ESI pages of `pageSize`
 * rows (at least one page, empty when `rowCount` is 0).
 */
export function generateLargeHangar({ rowCount = LARGE_HANGAR_DEFAULT_ROWS, pageSize = ESI_ASSET_PAGE_SIZE, seed = LARGE_HANGAR_PILOT_ID } = {}) {
  if (!Number.isInteger(rowCount) || rowCount < 0) throw new Error('rowCount must be a non-negative integer.');
  if (!Number.isInteger(pageSize) || pageSize < 1) throw new Error('pageSize must be a positive integer.');
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const between = (low, high) => low + Math.floor(next() * (high - low + 1));
  const rows = [];
  let itemId = FIRST_ITEM_ID;
  const newId = () => itemId++;

  const looseStack = (locationId, locationType, flag) => {
    const [typeId, largest] = pick(STACKS);
    rows.push(asset(newId(), typeId, locationId, locationType, flag, false, between(1, largest)));
  };
  // Each block is a group of rows that belong together (a container and its
  // contents, a hull and its fitting); it is built only when it fits whole.
  const blocks = [
    // Loose stacks in a station hangar.
    { weight: 60, size: 1, build: () => looseStack(pick(STATIONS), 'station', 'Hangar') },
    // A packaged hull stack.
    { weight: 4, size: 1, build: () => rows.push(asset(newId(), pick(HULLS), pick(STATIONS), 'station', 'Hangar', false, between(1, 5))) },
    // An assembled hull with modules, charges and drones.
    {
      weight: 6,
      size: 12,
      build: () => {
        const hull = newId();
        rows.push(asset(hull, pick(HULLS), pick(STATIONS), 'station', 'Hangar', true));
        for (const [slot, modules] of Object.entries(FITTINGS)) {
          for (let index = 0; index < 2; index += 1) rows.push(asset(newId(), pick(modules), hull, 'item', `${slot}${index}`, true));
        }
        rows.push(asset(newId(), 262, hull, 'item', 'Cargo', false, between(1, 40)));
        rows.push(asset(newId(), 2454, hull, 'item', 'DroneBay', false, between(1, 5)));
        rows.push(asset(newId(), 30013, hull, 'item', 'Cargo', false, 8));
      },
    },
    // A station container holding stacks, a hull and a secure container of its own.
    {
      weight: 8,
      size: 40,
      build: () => {
        const station = pick(STATIONS);
        const outer = newId();
        rows.push(asset(outer, STATION_CONTAINER, station, 'station', 'Hangar', true));
        for (let index = 0; index < 24; index += 1) looseStack(outer, 'item', 'Unlocked');
        rows.push(asset(newId(), pick(HULLS), outer, 'item', 'Unlocked', true));
        const inner = newId();
        rows.push(asset(inner, SECURE_CONTAINER, outer, 'item', 'Unlocked', true));
        for (let index = 0; index < 13; index += 1) looseStack(inner, 'item', 'Locked');
      },
    },
    // A Rorqual in open space with hulls in its ship hangar and ore in its hold.
    {
      weight: 1,
      size: 8,
      build: () => {
        const rorqual = newId();
        rows.push(asset(rorqual, RORQUAL, JITA_SYSTEM, 'solar_system', 'AutoFit', true));
        for (let index = 0; index < 4; index += 1) rows.push(asset(newId(), pick(HULLS), rorqual, 'item', 'ShipHangar', true));
        rows.push(asset(newId(), 62516, rorqual, 'item', 'SpecializedOreHold', false, between(1000, 64000)));
        rows.push(asset(newId(), 4051, rorqual, 'item', 'Cargo', false, between(100, 4000)));
        rows.push(asset(newId(), 16272, rorqual, 'item', 'Cargo', false, between(100, 12000)));
      },
    },
  ];
  const totalWeight = blocks.reduce((sum, block) => sum + block.weight, 0);

  while (rows.length < rowCount) {
    let roll = next() * totalWeight;
    const block = blocks.find((candidate) => (roll -= candidate.weight) < 0) ?? blocks[0];
    if (rows.length + block.size <= rowCount) block.build();
    else looseStack(pick(STATIONS), 'station', 'Hangar');
  }

  const pages = [];
  for (let start = 0; start < rows.length; start += pageSize) pages.push(rows.slice(start, start + pageSize));
  return pages.length > 0 ? pages : [[]];
}

// The simulator serves one row count at a time; the last one is kept.
let lastHangar = { rowCount: -1, pages: [[]] };

/** The pages for `rowCount` rows, generated once per count. */
export function largeHangarPages(rowCount = LARGE_HANGAR_DEFAULT_ROWS) {
  if (lastHangar.rowCount !== rowCount) lastHangar = { rowCount, pages: generateLargeHangar({ rowCount }) };
  return lastHangar.pages;
}

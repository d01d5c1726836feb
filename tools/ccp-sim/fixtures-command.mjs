// Aura Vesper's hulls for COMMAND and PLAN beyond the base hangar: a
// Providence freighter she cannot fly yet, an Orca (a fleet booster, never an
// option of its own), a Sigil in a player structure that is not among her
// assets, and a Retriever in a station the simulator does not know.

// [type_id, name, group_id, category_id, volume, capacity, mass], as in fixtures.mjs
export const COMMAND_TYPE_ROWS = [
  [20183, 'Providence', 513, 6, 18500000.0, 435000.0, 900000000.0],
  [28606, 'Orca', 941, 6, 10250000.0, 30000.0, 150000000.0],
  [19744, 'Sigil', 28, 6, 230000.0, 2100.0, 11000000.0],
  [17478, 'Retriever', 463, 6, 150000.0, 450.0, 17500000.0],
];

// A player structure: ESI gives its hangar as an item the pilot does not own.
export const UNLISTED_STRUCTURE_ID = 1035466617946;
// A real NPC station ID the simulator has no record of (its lookup answers 404).
export const UNKNOWN_STATION_ID = 60002959;

const JITA_STATION = 60003760;
const AMARR_STATION = 60008494;

/** Aura's pages with the four hulls added to the first page. */
export function withCommandAssets(pages) {
  const row = (item_id, type_id, location_id, location_type) => ({
    is_singleton: true, item_id, location_flag: 'Hangar', location_id, location_type, quantity: 1, type_id,
  });
  return [
    [
      ...pages[0],
      row(1040000000011, 20183, JITA_STATION, 'station'),
      row(1040000000012, 28606, AMARR_STATION, 'station'),
      row(1040000000013, 19744, UNLISTED_STRUCTURE_ID, 'item'),
      row(1040000000014, 17478, UNKNOWN_STATION_ID, 'station'),
    ],
    ...pages.slice(1),
  ];
}

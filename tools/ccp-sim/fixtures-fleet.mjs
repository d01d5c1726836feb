// The fourth fixture pilot, Tamsin Rook: a small Gallente fleet for the ship
// workspaces. Her first owned hull is a hauler (no combat gate class), then a
// Vexor (a Cruiser) and a Brutix (a battlecruiser group). Miner II sits fitted,
// in a hangar stack split over two entries and in a container; her saved fits
// are all for hulls she does not own.

export const FLEET_PILOT_ID = 90000004;

// [type_id, name, group_id, category_id, volume, capacity, mass], as in fixtures.mjs
export const FLEET_TYPE_ROWS = [
  [648, 'Badger', 28, 6, 250000.0, 3900.0, 10650000.0],
  [626, 'Vexor', 26, 6, 115000.0, 480.0, 11100000.0],
  [16229, 'Brutix', 419, 6, 270000.0, 475.0, 11800000.0],
  [3332, 'Gallente Cruiser', 0, 16, 0.01, 0, 0],
  [33097, 'Gallente Battlecruiser', 0, 16, 0.01, 0, 0],
  [3342, 'Caldari Hauler', 0, 16, 0.01, 0, 0],
];

/** Adds the pilot to `pilots`; the helpers are fixtures.mjs's own row builders. */
export function addFleetPilot(pilots, now, { skillRow, skillsBody, queueBody, asset }) {
  const DODIXIE = 60011866;
  const BADGER = 1060000000001;
  const VEXOR = 1060000000002;
  const CONTAINER = 1060000000005;
  pilots.set(FLEET_PILOT_ID, {
    info: {
      birthday: '2019-03-14T08:20:00Z',
      bloodline_id: 7,
      corporation_id: 98000002,
      description: 'Hauls by day, runs complexes by night.',
      gender: 'female',
      name: 'Tamsin Rook',
      race_id: 8,
      security_status: 0.6,
    },
    skills: skillsBody([
      skillRow(3327, 4), skillRow(3328, 4), skillRow(3332, 3), skillRow(3342, 2),
      skillRow(3386, 4), skillRow(3436, 4), skillRow(3300, 3), skillRow(3392, 3),
    ]),
    queue: queueBody(now, [[33097, 1, 6]]),
    assetPages: [[
      asset(BADGER, 648, DODIXIE, 'station', 'Hangar', true),
      asset(VEXOR, 626, DODIXIE, 'station', 'Hangar', true),
      asset(1060000000003, 16229, DODIXIE, 'station', 'Hangar', true),
      asset(1060000000004, 482, VEXOR, 'item', 'HiSlot0', true),
      asset(CONTAINER, 3465, DODIXIE, 'station', 'Hangar', true),
      asset(1060000000006, 482, CONTAINER, 'item', 'Locked', false, 4),
      asset(1060000000007, 482, DODIXIE, 'station', 'Hangar', false, 3),
      asset(1060000000008, 482, DODIXIE, 'station', 'Hangar', false, 2),
      asset(1060000000009, 1319, BADGER, 'item', 'LoSlot0', true),
    ]],
    fittings: [
      {
        description: 'Borrowed from the corp wiki.',
        fitting_id: 54001,
        items: [
          { flag: 'HiSlot0', quantity: 1, type_id: 482 },
          { flag: 'HiSlot1', quantity: 1, type_id: 482 },
          { flag: 'LoSlot0', quantity: 1, type_id: 22542 },
        ],
        name: 'Procurer - corp standard',
        ship_type_id: 17480,
      },
      {
        description: '',
        fitting_id: 54002,
        items: [{ flag: 'HiSlot0', quantity: 1, type_id: 482 }],
        name: 'Venture - spare',
        ship_type_id: 32880,
      },
    ],
    roles: { roles: [], roles_at_base: [], roles_at_hq: [], roles_at_other: [] },
  });
}

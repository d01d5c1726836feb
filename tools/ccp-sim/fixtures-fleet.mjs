// The fourth fixture pilot, Tamsin Rook: a small Gallente fleet for the ship
// workspaces. Her first owned hull is a hauler (no combat gate class), then a
// Vexor (a Cruiser) and a Brutix (a battlecruiser group). Miner II sits fitted,
// in a hangar stack split over two entries and in a container; her saved fits
// are all for hulls she does not own. Ten of them, so CORPORATION shows its
// first eight: one with subsystems, one with CCP's "Invalid" flag (outside
// every slot list) and one holding a type CCP's static data does not name
// yet. Her queue still leads with a skill that finished.

export const FLEET_PILOT_ID = 90000004;
export const FLEET_CORPORATION_ID = 98000004;
/** A type ID newer than the static data this build carries. */
export const UNNAMED_TYPE_ID = 89999001;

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
export function addFleetPilot(pilots, now, { skillRow, skillsBody, attributesBody, queueBody, asset }) {
  const DODIXIE = 60011866;
  const BADGER = 1060000000001;
  const VEXOR = 1060000000002;
  const CONTAINER = 1060000000005;
  pilots.set(FLEET_PILOT_ID, {
    info: {
      birthday: '2019-03-14T08:20:00Z',
      bloodline_id: 7,
      corporation_id: FLEET_CORPORATION_ID,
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
    attributes: attributesBody(17, 18, 18, 23, 23),
    // ESI keeps a finished skill at the head of the queue until the pilot logs in.
    queue: queueBody(now, [[3332, 4, 1], [33097, 1, 6]]),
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
    fittings: fleetFittings(),
    roles: { roles: [], roles_at_base: [], roles_at_hq: [], roles_at_other: [] },
  });
}

/** Her corporation, added to the fixture corporations. */
export function addFleetCorporation(corporations) {
  corporations.set(FLEET_CORPORATION_ID, {
    ceo_id: FLEET_PILOT_ID, creator_id: FLEET_PILOT_ID, date_founded: '2024-05-02T16:00:00Z',
    description: 'Newly founded.', home_station_id: 60011866, member_count: 1,
    name: 'Rook Freight Cooperative', shares: 1000, tax_rate: 0.1, ticker: 'RFCO', url: '', war_eligible: false,
  });
}

const fitItem = (flag, type_id, quantity = 1) => ({ flag, quantity, type_id });

function fleetFittings() {
  return [
    {
      description: 'Borrowed from the corp wiki.',
      fitting_id: 54001,
      items: [fitItem('HiSlot0', 482), fitItem('HiSlot1', 482), fitItem('LoSlot0', 22542)],
      name: 'Procurer - corp standard',
      ship_type_id: 17480,
    },
    {
      description: '',
      fitting_id: 54002,
      items: [fitItem('HiSlot0', 482)],
      name: 'Venture - spare',
      ship_type_id: 32880,
    },
    {
      description: 'Covert relic runner; subsystems first.',
      fitting_id: 54003,
      items: [
        fitItem('SubSystemSlot0', 45626), fitItem('SubSystemSlot1', 45589), fitItem('SubSystemSlot2', 45601),
        fitItem('SubSystemSlot3', 45613), fitItem('HiSlot0', 2410), fitItem('HiSlot1', 11578),
        fitItem('MedSlot0', 30834), fitItem('MedSlot1', 30832), fitItem('MedSlot2', 3841),
        fitItem('LoSlot0', 2048), fitItem('RigSlot0', 31790), fitItem('Cargo', 209, 500), fitItem('Cargo', 30013, 8),
      ],
      name: 'Tengu - relic hunter',
      ship_type_id: 29984,
    },
    {
      description: 'Carries a scout frigate in the escape bay (CCP flags that bay Invalid).',
      fitting_id: 54004,
      items: [
        fitItem('HiSlot0', 19739), fitItem('HiSlot1', 19739), fitItem('MedSlot0', 3841), fitItem('LoSlot0', 2048),
        fitItem('Invalid', 605), fitItem('DroneBay', 2456, 5), fitItem('Cargo', 202, 1000),
      ],
      name: 'Raven - escape bay',
      ship_type_id: 638,
    },
    {
      description: 'Holds a new-release item.',
      fitting_id: 54005,
      items: [fitItem('LoSlot0', 2048), fitItem('Cargo', UNNAMED_TYPE_ID, 2)],
      name: 'Heron - new release kit',
      ship_type_id: 605,
    },
    {
      description: 'Drone ratting.',
      fitting_id: 54006,
      items: [fitItem('MedSlot0', 3831), fitItem('LoSlot0', 4405), fitItem('LoSlot1', 4405), fitItem('DroneBay', 2185, 5)],
      name: 'Ishtar - anomalies',
      ship_type_id: 12005,
    },
    {
      description: '',
      fitting_id: 54007,
      items: [fitItem('HiSlot0', 17912), fitItem('HiSlot1', 17912), fitItem('LoSlot0', 28576)],
      name: 'Hulk - max yield',
      ship_type_id: 22544,
    },
    {
      description: 'Ice belts when the ore runs dry.',
      fitting_id: 54008,
      items: [fitItem('HiSlot0', 22229), fitItem('HiSlot1', 22229), fitItem('LoSlot0', 2048)],
      name: 'Retriever - ice',
      ship_type_id: 17478,
    },
    {
      description: 'Scanning alt.',
      fitting_id: 54009,
      items: [fitItem('HiSlot0', 4258), fitItem('HiSlot1', 11578), fitItem('RigSlot0', 31213), fitItem('Cargo', 30013, 8)],
      name: 'Helios - covert scan',
      ship_type_id: 11172,
    },
    {
      description: 'Ninth and tenth sit beyond the first eight.',
      fitting_id: 54010,
      items: [fitItem('MedSlot0', 12068), fitItem('LoSlot0', 1319), fitItem('LoSlot1', 1319)],
      name: 'Prorator - blockade',
      ship_type_id: 12733,
    },
  ];
}


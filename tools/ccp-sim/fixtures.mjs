// Fixture universe: five pilots, their corporations and alliance, and the
// public data (stations, types, activity, market orders) that ESI and
// zKillboard hand out. Type, system and station IDs are real EVE IDs; pilots,
// corporations and the alliance are invented.
import { addPagedOrders, addResourceBuyOrders, addTradeOrders, addTradeTypes, withTradeAssets } from './fixtures-trade.mjs';
//
// Everything is built once per simulator start so bodies (and ETags) stay
// stable for the life of the process; times are placed relative to that start.
import { addFleetCorporation, addFleetPilot, FLEET_PILOT_ID, FLEET_TYPE_ROWS } from './fixtures-fleet.mjs';
import { COMMAND_TYPE_ROWS, withCommandAssets } from './fixtures-command.mjs';
import { createKillmails } from './fixtures-kills.mjs';

import { LARGE_HANGAR_PILOT_ID, largeHangarPages } from './largeHangar.mjs';

export const PILOT_IDS = [90000001, 90000002, 90000003];
PILOT_IDS.push(FLEET_PILOT_ID, LARGE_HANGAR_PILOT_ID);

export const ALL_SCOPES = [
  'esi-skills.read_skills.v1',
  'esi-skills.read_skillqueue.v1',
  'esi-assets.read_assets.v1',
  'esi-fittings.read_fittings.v1',
  'esi-characters.read_corporation_roles.v1',
];

// [type_id, name, group_id, category_id, volume, capacity, mass]
const TYPE_ROWS = [
  [32880, 'Venture', 25, 6, 29500.0, 50.0, 1200000.0],
  [17480, 'Procurer', 463, 6, 150000.0, 350.0, 20000000.0],
  [1944, 'Bestower', 28, 6, 260000.0, 4800.0, 13500000.0],
  [605, 'Heron', 25, 6, 18900.0, 400.0, 1150000.0],
  [607, 'Imicus', 25, 6, 21500.0, 400.0, 997000.0],
  [24692, 'Abaddon', 27, 6, 470000.0, 740.0, 103200000.0],
  [28352, 'Rorqual', 883, 6, 14500000.0, 40000.0, 800000000.0],
  [17476, 'Covetor', 463, 6, 150000.0, 350.0, 15000000.0],
  [22544, 'Hulk', 543, 6, 150000.0, 350.0, 15000000.0],
  [33697, 'Prospect', 1283, 6, 50000.0, 150.0, 1400000.0],
  [11129, 'Gallente Shuttle', 31, 6, 5000.0, 10.0, 1600000.0],
  [17366, 'Station Container', 448, 2, 2000000.0, 1000000.0, 3000000.0],
  [3465, 'Large Secure Container', 340, 2, 650.0, 780.0, 1000000.0],
  [34, 'Tritanium', 18, 4, 0.01, 0, 0],
  [35, 'Pyerite', 18, 4, 0.01, 0, 0],
  [36, 'Mexallon', 18, 4, 0.01, 0, 0],
  [37, 'Isogen', 18, 4, 0.01, 0, 0],
  [39, 'Zydrine', 18, 4, 0.01, 0, 0],
  [40, 'Megacyte', 18, 4, 0.01, 0, 0],
  [1230, 'Veldspar', 462, 25, 0.1, 0, 4000.0],
  [62516, 'Compressed Veldspar', 462, 25, 0.001, 0, 4000.0],
  [16272, 'Heavy Water', 423, 4, 0.4, 0, 0],
  [4051, 'Nitrogen Fuel Block', 1136, 4, 5.0, 0, 0],
  [44992, 'PLEX', 1875, 5, 0.0002, 0, 0],
  [482, 'Miner II', 54, 7, 5.0, 0, 0],
  [438, '1MN Afterburner II', 46, 7, 5.0, 0, 0],
  [22542, 'Mining Laser Upgrade I', 546, 7, 5.0, 0, 1.0],
  [28576, 'Mining Laser Upgrade II', 546, 7, 5.0, 0, 1.0],
  [31117, 'Small Cargohold Optimization I', 782, 7, 5.0, 0, 200.0],
  [2454, 'Hobgoblin I', 100, 18, 5.0, 0, 3000.0],
  [2185, 'Hammerhead II', 100, 18, 10.0, 0, 5000.0],
  [10246, 'Mining Drone I', 101, 18, 5.0, 0, 0],
  [3057, 'Mega Pulse Laser II', 53, 7, 20.0, 1.0, 2000.0],
  [3540, 'Large Armor Repairer II', 62, 7, 50.0, 0, 500.0],
  [11269, 'Multispectrum Energized Membrane II', 326, 7, 5.0, 0, 1.0],
  [25894, 'Large Trimark Armor Pump I', 773, 7, 20.0, 0, 200.0],
  [2048, 'Damage Control II', 60, 7, 5.0, 0, 5000.0],
  [262, 'Multifrequency L', 86, 8, 1.0, 0, 1.0],
  [22175, 'Data Analyzer I', 538, 7, 5.0, 0, 0],
  [22177, 'Relic Analyzer I', 538, 7, 5.0, 0, 0],
  [31213, 'Small Gravity Capacitor Upgrade I', 1233, 7, 5.0, 0, 200.0],
  [30013, 'Core Scanner Probe I', 479, 8, 0.1, 0, 1.0],
  [17938, 'Core Probe Launcher I', 481, 7, 5.0, 0.8, 0],
  [1319, 'Expanded Cargohold II', 765, 7, 5.0, 0, 50.0],
  [3831, 'Medium Shield Extender II', 38, 7, 10.0, 0, 0],
  [377, 'Small Shield Extender I', 38, 7, 5.0, 0, 0],
  [2404, 'Light Missile Launcher II', 509, 7, 5.0, 0.795, 0],
  [210, 'Scourge Light Missile', 384, 8, 0.015, 0, 700.0],
  [17482, 'Strip Miner I', 464, 7, 5.0, 0, 0],
  [32819, 'Medium Ice Harvester Accelerator I', 1232, 7, 10.0, 0, 200.0],
  [31119, 'Medium Cargohold Optimization I', 782, 7, 10.0, 0, 200.0],
  [58945, 'Large Industrial Core I', 515, 7, 3500.0, 0, 1.0],
];

// Skills: [skill_id, name, rank]. Ranks (the SDE's training time multipliers)
// decide skill points per level.
const SKILLS = [
  [3327, 'Spaceship Command', 1], [3386, 'Mining', 1], [32918, 'Mining Frigate', 2],
  [17940, 'Mining Barge', 4], [22551, 'Exhumers', 5], [28374, 'Capital Industrial Ships', 12],
  [29637, 'Industrial Command Ships', 8], [3331, 'Amarr Frigate', 2], [3343, 'Amarr Hauler', 4],
  [3339, 'Amarr Battleship', 8], [3330, 'Caldari Frigate', 2], [3328, 'Gallente Frigate', 2],
  [3412, 'Astrometrics', 3], [25739, 'Astrometric Rangefinding', 8], [21718, 'Hacking', 3],
  [13278, 'Archaeology', 3], [3551, 'Survey', 1], [3436, 'Drones', 1], [3441, 'Heavy Drone Operation', 5],
  [3392, 'Mechanics', 1], [3394, 'Hull Upgrades', 2], [3426, 'CPU Management', 1],
  [3413, 'Power Grid Management', 1], [3449, 'Navigation', 1], [3455, 'Warp Drive Operation', 1],
  [22578, 'Mining Upgrades', 4], [16281, 'Ice Harvesting', 1], [3410, 'Astrogeology', 3],
  [3385, 'Reprocessing', 1], [3300, 'Gunnery', 1], [3303, 'Small Energy Turret', 1],
  [3306, 'Medium Energy Turret', 3], [3309, 'Large Energy Turret', 5], [3319, 'Missile Launcher Operation', 1],
  [3321, 'Light Missiles', 2], [3416, 'Shield Operation', 1], [3419, 'Shield Management', 3],
  [58956, 'Industrial Reconfiguration', 4],
];
TYPE_ROWS.push(...FLEET_TYPE_ROWS, ...COMMAND_TYPE_ROWS);
const SKILL_RANK = new Map(SKILLS.map(([id, , rank]) => [id, rank]));
for (const [id, name] of SKILLS) TYPE_ROWS.push([id, name, 0, 16, 0.01, 0, 0]);

// Skill points needed for a level: 250 × rank × √32^(level−1), rounded up like EVE.
const LEVEL_SP = [0, 250, 1415, 8000, 45255, 256000];
export function skillPoints(skillId, level) {
  return LEVEL_SP[level] * (SKILL_RANK.get(skillId) ?? 1);
}

export const STATIONS = {
  60003760: { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', system_id: 30000142, type_id: 1529, race_id: 1, owner: 1000035 },
  60011866: { name: 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant', system_id: 30002659, type_id: 1531, race_id: 8, owner: 1000120 },
  60008494: { name: 'Amarr VIII (Oris) - Emperor Family Academy', system_id: 30002187, type_id: 1932, race_id: 4, owner: 1000086 },
  60004588: { name: 'Rens VI - Moon 8 - Brutor Tribe Treasury', system_id: 30002510, type_id: 1926, race_id: 2, owner: 1000049 },
  60005686: { name: 'Hek VIII - Moon 12 - Boundless Creation Factory', system_id: 30002053, type_id: 1926, race_id: 2, owner: 1000057 },
};

const DAY = 86400_000;
const HOUR = 3600_000;
const iso = (ms) => new Date(Math.floor(ms / 1000) * 1000).toISOString().replace('.000Z', 'Z');

// `extraPoints` are points already trained towards the next level.
function skillRow(id, trained, active = trained, extraPoints = 0) {
  return {
    active_skill_level: active,
    skill_id: id,
    skillpoints_in_skill: skillPoints(id, trained) + extraPoints,
    trained_skill_level: trained,
  };
}

// The five attributes skills train with, as ESI's attributes route gives them.
function attributesBody(charisma, intelligence, memory, perception, willpower, remaps = {}) {
  return { bonus_remaps: 0, ...remaps, charisma, intelligence, memory, perception, willpower };
}

function skillsBody(rows, unallocated = 0) {
  return {
    skills: rows,
    total_sp: rows.reduce((sum, r) => sum + r.skillpoints_in_skill, 0),
    unallocated_sp: unallocated,
  };
}

function queueBody(now, entries) {
  // entries: [skill_id, finished_level, hours to train]; the first trains now.
  let start = now - 2 * HOUR;
  return entries.map(([skillId, level, hours], i) => {
    const finish = start + hours * HOUR;
    const row = {
      finish_date: iso(finish),
      finished_level: level,
      level_end_sp: skillPoints(skillId, level),
      level_start_sp: skillPoints(skillId, level - 1),
      queue_position: i,
      skill_id: skillId,
      start_date: iso(start),
      training_start_sp: skillPoints(skillId, level - 1),
    };
    start = finish;
    return row;
  });
}

function asset(item_id, type_id, location_id, location_type, location_flag, is_singleton, quantity = 1) {
  return { is_singleton, item_id, location_flag, location_id, location_type, quantity, type_id };
}

// Aura Vesper's assets, three pages. Hulls of many classes in two NPC stations,
// one in open space, packaged ones, and assembled ones held inside a Rorqual's
// ship hangar and a station container (fixtures-command.mjs adds four more).
function auraAssets() {
  const JITA = 60003760;
  const DODIXIE = 60011866;
  const page1 = [
    asset(1040000000001, 32880, JITA, 'station', 'Hangar', true),
    asset(1040000000002, 17480, JITA, 'station', 'Hangar', true),
    asset(1040000000003, 1944, JITA, 'station', 'Hangar', true),
    asset(1040000000004, 605, JITA, 'station', 'Hangar', false, 2),
    asset(1040000000005, 34, JITA, 'station', 'Hangar', false, 1250000),
    asset(1040000000006, 35, JITA, 'station', 'Hangar', false, 420000),
    asset(1040000000007, 482, 1040000000001, 'item', 'HiSlot0', true),
    asset(1040000000008, 482, 1040000000001, 'item', 'HiSlot1', true),
    asset(1040000000009, 438, 1040000000001, 'item', 'MedSlot0', true),
    asset(1040000000010, 44992, JITA, 'station', 'Hangar', false, 3),
  ];
  const page2 = [
    asset(1040000000101, 24692, DODIXIE, 'station', 'Hangar', true),
    asset(1040000000102, 607, DODIXIE, 'station', 'Hangar', false, 1),
    asset(1040000000103, 17366, DODIXIE, 'station', 'Hangar', true),
    asset(1040000000104, 33697, 1040000000103, 'item', 'Unlocked', true),
    asset(1040000000105, 17476, 1040000000103, 'item', 'Unlocked', false, 1),
    asset(1040000000106, 3057, 1040000000101, 'item', 'HiSlot0', true),
    asset(1040000000107, 3540, 1040000000101, 'item', 'LoSlot0', true),
    asset(1040000000108, 262, 1040000000101, 'item', 'Cargo', false, 8),
    asset(1040000000109, 36, DODIXIE, 'station', 'Hangar', false, 90000),
    asset(1040000000110, 3465, DODIXIE, 'station', 'Hangar', true),
    asset(1040000000111, 30013, 1040000000110, 'item', 'Locked', false, 16),
  ];
  const page3 = [
    asset(1040000000201, 28352, 30000142, 'solar_system', 'AutoFit', true),
    asset(1040000000202, 22544, 1040000000201, 'item', 'ShipHangar', true),
    asset(1040000000203, 32880, 1040000000201, 'item', 'ShipHangar', true),
    asset(1040000000204, 62516, 1040000000201, 'item', 'SpecializedOreHold', false, 64000),
    asset(1040000000205, 4051, 1040000000201, 'item', 'Cargo', false, 4000),
    asset(1040000000206, 11129, 60008494, 'station', 'Hangar', true),
    asset(1040000000207, 16272, 60008494, 'station', 'Hangar', false, 12000),
    asset(1040000000208, 37, 1022734985679, 'other', 'Hangar', false, 5000),
  ];
  return [page1, page2, page3];
}

function kadeAssets() {
  return [[
    asset(1050000000001, 605, 60004588, 'station', 'Hangar', false, 1),
    asset(1050000000002, 607, 60004588, 'station', 'Hangar', true),
    asset(1050000000003, 17938, 1050000000002, 'item', 'HiSlot0', true),
    asset(1050000000004, 22175, 1050000000002, 'item', 'MedSlot0', true),
    asset(1050000000005, 22177, 1050000000002, 'item', 'MedSlot1', true),
    asset(1050000000006, 30013, 1050000000002, 'item', 'Cargo', false, 8),
    asset(1050000000007, 11129, 60011866, 'station', 'Hangar', true),
    asset(1050000000008, 34, 60011866, 'station', 'Hangar', false, 25000),
  ]];
}

function auraFittings() {
  return [
    {
      description: 'Highsec ore run. Keep the hobgoblins for rats.',
      fitting_id: 51001,
      items: [
        { flag: 'HiSlot0', quantity: 1, type_id: 482 },
        { flag: 'HiSlot1', quantity: 1, type_id: 482 },
        { flag: 'MedSlot0', quantity: 1, type_id: 438 },
        { flag: 'LoSlot0', quantity: 1, type_id: 22542 },
        { flag: 'RigSlot0', quantity: 1, type_id: 31117 },
        { flag: 'DroneBay', quantity: 2, type_id: 2454 },
        { flag: 'Cargo', quantity: 1, type_id: 3465 },
      ],
      name: 'Venture - belt starter',
      ship_type_id: 32880,
    },
    {
      description: '',
      fitting_id: 51002,
      items: [
        { flag: 'HiSlot0', quantity: 1, type_id: 17482 },
        { flag: 'MedSlot0', quantity: 1, type_id: 3831 },
        { flag: 'LoSlot0', quantity: 1, type_id: 28576 },
        { flag: 'RigSlot0', quantity: 1, type_id: 32819 },
        { flag: 'DroneBay', quantity: 5, type_id: 10246 },
      ],
      name: 'Procurer tank',
      ship_type_id: 17480,
    },
    {
      description: 'Incursion-ish armor brick.',
      fitting_id: 51003,
      items: [
        { flag: 'HiSlot0', quantity: 1, type_id: 3057 },
        { flag: 'HiSlot1', quantity: 1, type_id: 3057 },
        { flag: 'MedSlot0', quantity: 1, type_id: 3831 },
        { flag: 'LoSlot0', quantity: 1, type_id: 3540 },
        { flag: 'LoSlot1', quantity: 1, type_id: 11269 },
        { flag: 'LoSlot2', quantity: 1, type_id: 2048 },
        { flag: 'RigSlot0', quantity: 1, type_id: 25894 },
        { flag: 'DroneBay', quantity: 5, type_id: 2185 },
        { flag: 'Cargo', quantity: 8, type_id: 262 },
      ],
      name: 'Abaddon armor',
      ship_type_id: 24692,
    },
    {
      description: 'Only charges and drones, nothing fitted.',
      fitting_id: 51004,
      items: [
        { flag: 'DroneBay', quantity: 2, type_id: 2454 },
        { flag: 'Cargo', quantity: 8, type_id: 30013 },
      ],
      name: 'Imicus cargo kit',
      ship_type_id: 607,
    },
  ];
}

function kadeFittings() {
  return [
    {
      description: 'Relic and data sites.',
      fitting_id: 52001,
      items: [
        { flag: 'HiSlot0', quantity: 1, type_id: 17938 },
        { flag: 'MedSlot0', quantity: 1, type_id: 22175 },
        { flag: 'MedSlot1', quantity: 1, type_id: 22177 },
        { flag: 'LoSlot0', quantity: 1, type_id: 1319 },
        { flag: 'RigSlot0', quantity: 1, type_id: 31213 },
        { flag: 'Cargo', quantity: 8, type_id: 30013 },
      ],
      name: 'Heron explorer',
      ship_type_id: 605,
    },
  ];
}

export function createFixtures(now = Date.now()) {
  const pilots = new Map();

  pilots.set(90000001, {
    info: {
      alliance_id: 99000001,
      birthday: '2016-04-11T19:02:31Z',
      bloodline_id: 4,
      corporation_id: 98000001,
      description: 'Ore, ice and the occasional armor brick.',
      gender: 'female',
      name: 'Aura Vesper',
      race_id: 4,
      security_status: 1.8,
    },
    skills: skillsBody([
      skillRow(3327, 5), skillRow(3386, 5), skillRow(32918, 4), skillRow(17940, 5), skillRow(22551, 3),
      // Amarr Hauler II with 14,340 points towards III: the Providence's freighter
      // skill needs it at III and Advanced Spaceship Command at V.
      skillRow(28374, 1), skillRow(29637, 3), skillRow(3331, 4), skillRow(3343, 2, 2, 14340), skillRow(3339, 3),
      skillRow(3330, 2), skillRow(3328, 1), skillRow(3436, 5), skillRow(3441, 3), skillRow(3392, 4),
      skillRow(3394, 4), skillRow(3426, 5), skillRow(3413, 5), skillRow(3449, 4), skillRow(3455, 3),
      skillRow(22578, 4), skillRow(16281, 2), skillRow(3410, 4), skillRow(3385, 4), skillRow(3300, 4),
      skillRow(3303, 4), skillRow(3306, 4), skillRow(3309, 3), skillRow(3416, 3), skillRow(3419, 2),
    ], 12500),
    attributes: attributesBody(17, 19, 20, 27, 21, {
      bonus_remaps: 1,
      last_remap_date: iso(now - 400 * DAY),
      accrued_remap_cooldown_date: iso(now - 35 * DAY),
    }),
    queue: queueBody(now, [[22551, 4, 50], [28374, 2, 30], [3309, 4, 120]]),
    assetPages: withCommandAssets(withTradeAssets(auraAssets())),
    fittings: auraFittings(),
    roles: {
      roles: ['Factory_Manager', 'Hangar_Take_1', 'Station_Manager'],
      roles_at_base: [],
      roles_at_hq: ['Hangar_Query_1'],
      roles_at_other: [],
    },
  });

  pilots.set(90000002, {
    info: {
      birthday: '2021-09-02T07:45:10Z',
      bloodline_id: 7,
      corporation_id: 98000002,
      description: '',
      gender: 'male',
      name: 'Kade Orlan',
      race_id: 8,
      security_status: -0.4,
    },
    skills: skillsBody([
      // Gallente Frigate trained to V but the clone only allows IV.
      skillRow(3327, 3), skillRow(3328, 5, 4), skillRow(3330, 3), skillRow(3412, 4),
      skillRow(25739, 2), skillRow(21718, 3), skillRow(13278, 3), skillRow(3551, 4),
      skillRow(3436, 2), skillRow(3426, 3), skillRow(3413, 2), skillRow(3449, 3),
      skillRow(3319, 2), skillRow(3321, 2), skillRow(3416, 1),
    ]),
    attributes: attributesBody(19, 24, 24, 20, 20, { bonus_remaps: 2 }),
    queue: [],
    assetPages: kadeAssets(),
    fittings: kadeFittings(),
    roles: { roles: [], roles_at_base: [], roles_at_hq: ['Hangar_Take_2'], roles_at_other: [] },
  });

  pilots.set(90000003, {
    info: {
      birthday: '2026-11-30T12:00:00Z',
      bloodline_id: 1,
      corporation_id: 98000002,
      gender: 'female',
      name: 'Mira Tessaro',
      race_id: 1,
      security_status: 0,
    },
    skills: skillsBody([skillRow(3327, 1), skillRow(3386, 2), skillRow(3330, 1), skillRow(3449, 1)], 50000),
    // A new pilot's even spread.
    attributes: attributesBody(19, 20, 20, 20, 20),
    queue: queueBody(now, [[32918, 1, 1], [32918, 2, 3]]),
    assetPages: [[]],
    fittings: [],
    roles: { roles: [], roles_at_base: [], roles_at_hq: [], roles_at_other: [] },
  });

  addFleetPilot(pilots, now, { skillRow, skillsBody, attributesBody, queueBody, asset });

  // The veteran with a generated hangar (largeHangar.mjs); the row count is
  // the `largeHangarRows` setting, so pages come from assetPagesOf.
  pilots.set(LARGE_HANGAR_PILOT_ID, {
    info: {
      alliance_id: 99000001,
      birthday: '2009-03-10T21:14:05Z',
      bloodline_id: 4,
      corporation_id: 98000001,
      description: 'Fifteen years of hauling, mining and never throwing anything away.',
      gender: 'male',
      name: 'Orrin Kael',
      race_id: 4,
      security_status: 3.2,
    },
    skills: skillsBody(SKILLS.map(([id]) => skillRow(id, id === 58956 ? 4 : 5))),
    attributes: attributesBody(17, 17, 21, 27, 21, { last_remap_date: iso(now - 3 * DAY) }),
    queue: queueBody(now, [[58956, 5, 400]]),
    assetPagesFor: (settings) => largeHangarPages(settings?.largeHangarRows),
    get assetPages() {
      return largeHangarPages();
    },
    fittings: [],
    roles: { roles: [], roles_at_base: [], roles_at_hq: [], roles_at_other: [] },
  });

  const corporations = new Map([
    [98000001, {
      alliance_id: 99000001, ceo_id: 90000001, creator_id: 90000001, date_founded: '2017-02-20T10:11:12Z',
      description: 'Industrial corporation.', home_station_id: 60003760, member_count: 42,
      name: 'Vesper Deep Industries', shares: 1000, tax_rate: 0.1, ticker: 'VDI', url: '', war_eligible: true,
    }],
    [98000002, {
      ceo_id: 90000002, creator_id: 90000002, date_founded: '2022-01-05T18:30:00Z',
      description: '', home_station_id: 60011866, member_count: 2,
      name: 'Orlan Salvage Collective', shares: 1000, tax_rate: 0.05, ticker: 'ORSC', url: '', war_eligible: false,
    }],
  ]);
  addFleetCorporation(corporations);

  const alliances = new Map([
    [99000001, {
      creator_corporation_id: 98000001, creator_id: 90000001, date_founded: '2018-06-01T00:00:00Z',
      executor_corporation_id: 98000001, name: 'Orvella Test Alliance', ticker: 'OTA',
    }],
  ]);

  const types = new Map(TYPE_ROWS.map(([type_id, name, group_id, category_id, volume, capacity, mass]) => [type_id, {
    capacity, description: `${name}.`, group_id, mass, name, packaged_volume: volume, portion_size: 1,
    published: true, radius: 1, type_id, volume, categoryId: category_id,
  }]));
  addTradeTypes(types);

  const stations = new Map(Object.entries(STATIONS).map(([id, s]) => [Number(id), {
    max_dockable_ship_volume: 50000000, name: s.name, office_rental_cost: 1000000, owner: s.owner,
    position: { x: 0, y: 0, z: 0 }, race_id: s.race_id, reprocessing_efficiency: 0.5,
    reprocessing_stations_take: 0.05, services: ['market', 'fitting', 'repair-facilities', 'reprocessing-plant'],
    station_id: Number(id), system_id: s.system_id, type_id: s.type_id,
  }]));

  const systemKills = [
    { npc_kills: 12, pod_kills: 4, ship_kills: 9, system_id: 30000142 },
    { npc_kills: 3, pod_kills: 1, ship_kills: 2, system_id: 30000144 },
    { npc_kills: 40, pod_kills: 11, ship_kills: 23, system_id: 30002768 },
    { npc_kills: 0, pod_kills: 2, ship_kills: 5, system_id: 30002765 },
    { npc_kills: 7, pod_kills: 0, ship_kills: 1, system_id: 30002659 },
    { npc_kills: 150, pod_kills: 6, ship_kills: 14, system_id: 30002718 },
    { npc_kills: 90, pod_kills: 0, ship_kills: 0, system_id: 30003504 },
  ];
  const systemJumps = [
    { ship_jumps: 3120, system_id: 30000142 },
    { ship_jumps: 1880, system_id: 30000144 },
    { ship_jumps: 260, system_id: 30000145 },
    { ship_jumps: 610, system_id: 30002768 },
    { ship_jumps: 249, system_id: 30002765 },
    { ship_jumps: 740, system_id: 30002659 },
    { ship_jumps: 95, system_id: 30002718 },
    { ship_jumps: 1210, system_id: 30002187 },
    { ship_jumps: 12, system_id: 30003504 },
  ];

  return {
    startedAt: now,
    pilots,
    corporations,
    alliances,
    types,
    stations,
    systemKills,
    systemJumps,
    marketOrders: createMarketOrders(now),
    killmails: createKillmails(now),
  };
}

// Market orders per region. Dodixie Pyerite carries seven sell orders priced
// 5, 1, 4, 1, 3, 9, 2 (ties must keep this order); Jita Veldspar has only buy
// orders; Jita Tritanium mixes both.
function createMarketOrders(now) {
  let nextId = 6800000001;
  const regions = new Map();
  const add = (regionId, stationId, systemId, typeId, isBuy, price, remain, range = 'region') => {
    if (!regions.has(regionId)) regions.set(regionId, []);
    regions.get(regionId).push({
      duration: 90,
      is_buy_order: isBuy,
      issued: iso(now - ((nextId % 17) + 1) * HOUR),
      location_id: stationId,
      min_volume: 1,
      order_id: nextId++,
      price,
      range: isBuy ? range : 'region',
      system_id: systemId,
      type_id: typeId,
      volume_remain: remain,
      volume_total: remain + 1000,
    });
  };
  const JITA = [10000002, 60003760, 30000142];
  const DODI = [10000032, 60011866, 30002659];
  const AMARR = [10000043, 60008494, 30002187];
  const RENS = [10000030, 60004588, 30002510];
  const HEK = [10000042, 60005686, 30002053];

  add(...JITA, 34, false, 4.12, 1500000);
  add(...JITA, 34, true, 3.95, 2000000, 'station');
  add(...JITA, 34, false, 4.05, 800000);
  add(...JITA, 34, true, 4.01, 500000, 'station');
  add(...JITA, 34, false, 4.3, 10000000);
  add(...JITA, 34, true, 3.5, 9000000, 'solarsystem');
  add(...JITA, 1230, true, 11.8, 4000000, 'station');
  add(...JITA, 1230, true, 12.4, 1500000, 'station');
  add(...JITA, 17480, false, 31500000, 12);
  add(...JITA, 17480, true, 28100000, 4, 'station');
  add(...JITA, 32880, false, 810000, 140);
  add(...JITA, 44992, false, 4610000, 25000);
  add(...JITA, 44992, true, 4525000, 18000, 'station');

  for (const price of [5, 1, 4, 1, 3, 9, 2]) add(...DODI, 35, false, price, 10000 * price);
  add(...DODI, 35, true, 0.8, 300000, 'station');
  add(...DODI, 34, false, 4.4, 600000);
  add(...DODI, 34, true, 3.9, 900000, 'station');
  add(...DODI, 62516, true, 1450, 8000, 'station');
  add(...DODI, 62516, false, 1580, 5200);

  add(...AMARR, 36, false, 71.5, 400000);
  add(...AMARR, 36, true, 66.0, 250000, 'station');
  add(...AMARR, 34, false, 4.2, 2500000);

  add(...RENS, 34, false, 4.6, 300000);
  add(...HEK, 34, true, 3.7, 150000, 'station');
  addTradeOrders(add, DODI);
  addResourceBuyOrders(add, DODI);
  addPagedOrders(add, JITA);

  return regions;
}

export function isKnownRegion(id) {
  return (id >= 10000001 && id <= 10000070) || (id >= 11000001 && id <= 11000033)
    || (id >= 12000001 && id <= 12000005) || (id >= 14000001 && id <= 14000005);
}

/** A pilot's asset pages under the current settings. */
export function assetPagesOf(pilot, settings) {
  return pilot.assetPagesFor ? pilot.assetPagesFor(settings) : pilot.assetPages;
}

export function isHull(typeId, fixtures) {
  return fixtures.types.get(typeId)?.categoryId === 6;
}

export const TIME = { DAY, HOUR, iso };

// Turns the raw SDE files into the UI's compact JSON tables. Pure apart from
// the file reader it is given, so the consistency test can call it directly.

const SHIP_CATEGORY = 6;

/** Reads types.jsonl into an array of records, in file order. */
function parseTypes(text) {
  return text
    .split('\n')
    .filter((line) => line.trim() !== '')
    .map((line) => JSON.parse(line));
}

/** Plain code-unit comparison: independent of the machine's locale data. */
function byCodeUnits(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Requirements as a flat [skill, level, skill, level, …] list; level 0 means "not required". */
function flatRequirements(type) {
  const flat = [];
  for (const r of type.requiredSkills ?? []) {
    if (r.level >= 1) flat.push(r.skillTypeId, r.level);
  }
  return flat;
}

function shipsTable(types) {
  const ships = types
    .filter((t) => t.categoryId === SHIP_CATEGORY)
    .sort((a, b) => byCodeUnits(a.name, b.name) || a.typeId - b.typeId);
  const groups = {};
  for (const s of ships) groups[s.groupId] = s.groupName;
  const rows = ships.map((s) => [
    s.typeId,
    s.name,
    s.groupId,
    s.capacity ?? null,
    Math.round(s.mass),
    Math.round(s.volume),
    flatRequirements(s),
  ]);
  return { groups, rows };
}

// Resources the mining tools plan for.
//  GAS: every type of group "Harvestable Cloud".
//  ICE: every type of group "Ice" except the "Compressed …" forms.
//  ORE: the sixteen classic ore groups (Arkonor … Veldspar, Gneiss, Mercoxit, Omber);
//       the base ore (name equals the group name), its "II-", "III-", "IV-" and
//       "0-Grade" variants and their "Batch Compressed …" forms. Excluded: the
//       "Compressed …" forms and the odd-named variants of those groups
//       (Lyavite, Polygypsum, …), and moon, Pochven and newer ore groups.
const CLASSIC_ORE_GROUPS = new Set([450, 451, 452, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 467, 468, 469]);
const GAS_GROUP_NAME = 'Harvestable Cloud';
const ICE_GROUP_NAME = 'Ice';

function isClassicOre(type) {
  if (!CLASSIC_ORE_GROUPS.has(type.groupId)) return false;
  const base = type.name.startsWith('Batch Compressed ') ? type.name.slice('Batch Compressed '.length) : type.name;
  const g = type.groupName;
  return base === g || [' II-Grade', ' III-Grade', ' IV-Grade', ' 0-Grade'].some((suffix) => base === g + suffix);
}

function resourcesTable(types) {
  const pick = (kind, test) =>
    types
      .filter(test)
      .sort((a, b) => byCodeUnits(a.name, b.name) || a.typeId - b.typeId)
      .map((t) => [kind, t.typeId, t.name, t.volume]);
  return [
    ...pick('GAS', (t) => t.groupName === GAS_GROUP_NAME),
    ...pick('ICE', (t) => t.groupName === ICE_GROUP_NAME && !t.name.startsWith('Compressed ')),
    ...pick('ORE', isClassicOre),
  ];
}

/** Serialises one table; a trailing newline keeps the files friendly to diff tools. */
function json(value) {
  return JSON.stringify(value) + '\n';
}

export function buildTables(_sdeDir, readFile) {
  const types = parseTypes(readFile('types.jsonl'));
  return {
    'ships.json': json(shipsTable(types)),
    'resources.json': json(resourcesTable(types)),
  };
}

#!/usr/bin/env node
// MY STUFF benchmark: 100,000 generated asset rows (fixed seed, about 5,000
// locations, real type IDs) through the UI's own inventory modules, bundled by
// the UI's Vite and run under Node. Prints the median and 99th percentile of
// indexing a snapshot and of one keystroke's filter and regrouping for six
// queries. Targets on 2 cores: indexing ≤ 200 ms, a keystroke ≤ 50 ms.
//
//   node bench/assets/run.mjs [--rows N] [--seed S] [--runs R]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { numberOption, seededRandom, percentile, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rowCount = numberOption('--rows', 100_000);
const seed = numberOption('--seed', 20261215);
const runs = numberOption('--runs', 30);


function timeRuns(count, work) {
  const times = [];
  for (let run = 0; run < count; run += 1) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: percentile(times, 50), p99: percentile(times, 99) };
}
const ms = (value) => `${value.toFixed(1)} ms`;

await withUiBundle(join(here, 'entry.ts'), async (ui) => {
  const names = await ui.loadTypeNames();

  // Rows: real type IDs (hulls now and then, mostly other published types),
  // about 5,000 locations: NPC-station-like IDs, real solar systems and
  // containers (items) that are themselves rows.
  const next = seededRandom(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const hullIds = ui.allShips().map((ship) => ship.typeId);
  const typeIds = [];
  for (let id = 18; id <= 60000 && typeIds.length < 4000; id += 1) if (names.typeName(id) !== undefined) typeIds.push(id);
  const systems = ui.allSystems().map((system) => system.id);
  const stations = Array.from({ length: 3000 }, (_, i) => 60000004 + i * 3);
  const flags = ['Hangar', 'Hangar', 'Hangar', 'Cargo', 'ShipHangar', 'HiSlot0', 'LoSlot1', 'Unlocked', 'Locked', 'AutoFit'];
  const locations = [
    ...stations.map((id) => ['station', id]),
    ...Array.from({ length: 500 }, () => ['solar_system', pick(systems)]),
  ];
  const assets = [];
  let itemId = 1030000000000;
  for (let i = 0; i < rowCount; i += 1) {
    const hull = next() < 0.03;
    const type_id = hull ? pick(hullIds) : pick(typeIds);
    // Containers: about 1,500 item locations made of earlier rows.
    const inItem = i > 2000 && next() < 0.2;
    const [location_type, location_id] = inItem ? ['item', 1030000000000 + Math.floor(next() * 1500)] : pick(locations);
    const singleton = hull || next() < 0.2;
    assets.push({
      item_id: itemId++,
      type_id,
      quantity: singleton ? 1 : 1 + Math.floor(next() * 50000),
      location_id,
      location_type,
      location_flag: inItem ? pick(flags) : 'Hangar',
      is_singleton: singleton,
    });
  }
  const stationNames = new Map(stations.slice(0, 2000).map((id, i) => [id, { name: `Station ${i} - Moon ${i % 20}`, systemId: pick(systems) }]));
  const nameOf = (id) => names.typeName(id);

  const table = ui.assetTableFromRows(assets);
  const index = ui.buildInventoryIndex(table);
  console.log(`MY STUFF benchmark: ${rowCount.toLocaleString('en-US')} rows, ${index.places.places.length.toLocaleString('en-US')} places, seed ${seed}, ${runs} runs each`);
  const packing = timeRuns(runs, () => ui.assetTableFromRows(assets));
  console.log(`  packing a snapshot's rows           median ${ms(packing.median)}  p99 ${ms(packing.p99)}`);
  // A fresh table each run: root places are worked out once per table.
  const indexing = timeRuns(runs, () => ui.buildInventoryIndex(ui.assetTableFromRows(assets)));
  console.log(`  packing, placing and indexing       median ${ms(indexing.median)}  p99 ${ms(indexing.p99)}  (target ≤ 200 ms)`);

  const placeNames = { stations: stationNames, stationsSettled: true, system: ui.getSystemById, regionName: () => 'Region' };
  const labelStart = performance.now();
  const labels = index.places.places.map((place) => ui.placeLabel(place, placeNames));
  const order = labels.map((_, slot) => slot).sort((a, b) => labels[a].label.localeCompare(labels[b].label));
  const ranks = new Int32Array(labels.length);
  order.forEach((slot, position) => (ranks[slot] = position));
  console.log(`  place labels and their order, once  ${ms(performance.now() - labelStart)}`);
  const rank = (slot) => ranks[slot];
  const placeTextOf = (slot) => labels[slot].searchText;
  const fleet = timeRuns(runs, () => ui.buildFleetGroups(table, (typeId) => ui.getShipByTypeId(typeId)?.name, rank));
  console.log(`  fleet groups by hull and place      median ${ms(fleet.median)}  p99 ${ms(fleet.p99)}`);
  const keystroke = (query) => {
    const result = ui.filterInventory(index, query, nameOf, placeTextOf);
    const groups = ui.groupByPlace(index, result.matches, rank);
    ui.layoutGroupedLines(groups.map((group) => ({ key: group.key, size: group.rows.length })), new Set(), new Map(), 25);
    return { matches: result.matches === null ? rowCount : result.matches.length, groups: groups.length };
  };
  const someStation = String(stations[17]);
  const queries = [
    ['a name', names.typeName(assets[0].type_id).toLowerCase()],
    ['a location ID', someStation],
    ['"hangar"', 'hangar'],
    ['two letters', 've'],
    ['no match', 'qqzzxx'],
    ['empty', ''],
  ];
  for (const [label, query] of queries) {
    const { matches, groups } = keystroke(query);
    const timing = timeRuns(runs, () => keystroke(query));
    console.log(`  filter + regroup, ${label.padEnd(14)} median ${ms(timing.median)}  p99 ${ms(timing.p99)}  (${JSON.stringify(query)}: ${matches} rows, ${groups} groups; target ≤ 50 ms)`);
  }
});

#!/usr/bin/env node
// COMMAND benchmark: a generated pilot (fixed seed) with 100,000 asset rows,
// containers nested up to three deep, stations already resolved, and 1,000
// ships of every activity-tagged hull group spread over 150 systems, some in
// space. Runs the UI's own modules (bundled by the UI's Vite, under Node) and
// prints the median and 95th percentile of the asset index, the candidates
// with a start, with a start and a destination (the selected option's
// journey), and PLAN's ship filter. Target: candidates under 50 ms median.
//
//   node bench/command/run.mjs [--rows N] [--ships N] [--seed S] [--runs R]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { numberOption, seededRandom, percentile, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rowCount = numberOption('--rows', 100_000);
const shipCount = numberOption('--ships', 1_000);
const seed = numberOption('--seed', 20261215);
const runs = numberOption('--runs', 30);

function timeRuns(work) {
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return `median ${percentile(times, 50).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms`;
}

await withUiBundle(join(here, 'entry.ts'), async (ui) => {
  const next = seededRandom(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];

  // 150 high-security systems of the main graph around Jita, each with one station.
  const candidatesSystems = ui.allSystems().filter((system) => system.security >= 0.5 && ui.findRoute('Jita', system.name, true));
  const systems = [];
  for (let i = 0; systems.length < 150 && i < candidatesSystems.length; i += 1) {
    const system = candidatesSystems[(i * 37) % candidatesSystems.length];
    if (!systems.includes(system)) systems.push(system);
  }
  const stations = new Map(systems.map((system, i) => [60000004 + i * 3, { name: `${system.name} station`, systemId: system.id }]));
  const stationIds = [...stations.keys()];

  // Hulls of every group tagged MINE, HAUL or EXPLORE (industrial command and
  // capital industrial included, which COMMAND then leaves out).
  const offered = new Set(['MINE', 'HAUL', 'EXPLORE']);
  const taggedHulls = ui.allShips().filter((ship) => ui.classifyHullActivities(ship).some((tag) => offered.has(tag.activity)));

  const assets = [];
  const ownedShips = [];
  let itemId = 1030000000000;
  const containers = [];
  // Containers: three levels, each level inside the previous one's items.
  for (let level = 0; level < 3; level += 1) {
    for (let i = 0; i < 500; i += 1) {
      const [location_type, location_id] =
        level === 0 ? ['station', pick(stationIds)] : ['item', pick(containers.filter((c) => c.level === level - 1)).item_id];
      const row = { item_id: itemId++, type_id: 17366, quantity: 1, location_id, location_type, location_flag: 'Hangar', is_singleton: true };
      assets.push(row);
      containers.push({ item_id: row.item_id, level });
    }
  }
  for (let i = 0; i < shipCount; i += 1) {
    const hull = pick(taggedHulls);
    const where = next();
    const [location_type, location_id] =
      where < 0.1 ? ['solar_system', pick(systems).id] : where < 0.3 ? ['item', pick(containers).item_id] : ['station', pick(stationIds)];
    const row = { item_id: itemId++, type_id: hull.typeId, quantity: 1, location_id, location_type, location_flag: 'Hangar', is_singleton: true };
    assets.push(row);
    ownedShips.push({ ...row, name: hull.name });
  }
  while (assets.length < rowCount) {
    const [location_type, location_id] = next() < 0.3 ? ['item', pick(containers).item_id] : ['station', pick(stationIds)];
    assets.push({ item_id: itemId++, type_id: 34 + Math.floor(next() * 30), quantity: 100, location_id, location_type, location_flag: 'Hangar', is_singleton: false });
  }
  const snapshot = { assets, ownedShips, status: 'LIVE DATA', fetchedAt: new Date().toISOString() };
  const skills = Array.from({ length: 300 }, (_, i) => ({ skill_id: 3300 + i, active_skill_level: 1 + (i % 5) }));
  const input = { assets: snapshot, skills, stations, start: 'Jita', filter: 'ALL' };

  let count = 0;
  console.log(`COMMAND benchmark: ${assets.length} asset rows, ${ownedShips.length} ships over ${systems.length} systems, ${runs} runs`);
  console.log(`asset index:                ${timeRuns(() => ui.indexAssets(assets))}`);
  console.log(`candidates with a start:    ${timeRuns(() => (count = ui.computeCandidates(input).length))}`);
  console.log(
    `  … and a destination:      ${timeRuns(() => {
      const list = ui.computeCandidates(input);
      const staging = list.find((candidate) => candidate.stagingSystem)?.stagingSystem;
      if (staging) ui.findRoute(staging, 'Dodixie', true);
    })}`,
  );
  console.log(`PLAN ship filter (HAUL):    ${timeRuns(() => ui.eligibleShips(ownedShips, 'HAUL'))}`);
  console.log(`(${count} candidates per computation)`);
});

#!/usr/bin/env node
// Ship workspaces benchmark: the per-keystroke and per-refresh work of SHIPS,
// FITTINGS and COMBAT, bundled by the UI's own Vite and run under Node.
// Prints medians (and 99th percentiles) in milliseconds:
// - FITTINGS: match over the 3,973-row catalogue per keystroke (goal < 2 ms);
// - SHIPS: match over 423 hulls plus the verdicts of the 72 shown cards (goal < 2 ms);
// - FITTINGS ownership: one type summed over 100,000 asset rows (goal < 5 ms);
// - COMBAT with 1,000 owned ships: one refresh of the view, and (stricter) the
//   readiness and gate text of every one of them (goal < 2 ms).
//
//   node bench/ship-workspaces/run.mjs [--rounds R]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { seededRandom, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const at = process.argv.indexOf('--rounds');
const rounds = at > 0 ? Number(process.argv[at + 1]) : 200;

await withUiBundle(join(here, 'entry.ts'), async (ui) => {
  const catalog = await ui.loadModuleCatalog();
  const ships = ui.allShips();
  const next = seededRandom(20261215);

  // A trained pilot: every skill some hull needs, at random levels.
  const skillIds = [...new Set(ships.flatMap((s) => s.requirements.map((r) => r.skillTypeId)))];
  const trained = ui.namedTrainedSkills(skillIds.map((id) => ({ skill_id: id, active_skill_level: 1 + Math.floor(next() * 5) })));

  // Typing keystroke by keystroke, as a user does.
  const typed = (words) => words.flatMap((word) => Array.from({ length: word.length }, (_, i) => word.slice(0, i + 1)));
  const moduleKeys = typed(['warp disruptor ii', 'miner ', '3244', 'large shield extender', 'damage control']);
  const hullKeys = typed(['vexor navy', 'battleship', '22548', 'mackinaw', 'frigate ']);

  const fittings = timePer(moduleKeys, (text) => ui.searchModules(catalog, text));
  const shipsTimes = timePer(hullKeys, (text) => {
    const search = ui.searchHulls(ships, text);
    for (const hull of search.shown) ui.hullVerdict(hull, trained);
  });

  const moduleIds = catalog.map((m) => m.typeId);
  const assets = Array.from({ length: 100_000 }, (_, i) => ({
    item_id: 1e12 + i,
    type_id: moduleIds[Math.floor(next() * moduleIds.length)],
    quantity: 1 + Math.floor(next() * 20),
    location_id: 60003760,
    location_flag: 'Hangar',
  }));
  const owned = timePer(moduleIds.slice(0, 50), (typeId) => ui.ownedQuantity(assets, typeId));

  const ownedShips = Array.from({ length: 1000 }, () => ships[Math.floor(next() * ships.length)]);
  // What one refresh of the view does: the choices, the selected ship and its four checks.
  const combatView = timePer(ui.DED_SITE_RULES, (site) => {
    const choices = ownedShips.map((hull, index) => ({ key: index, value: String(hull.typeId), label: hull.name }));
    const selected = ownedShips.find((hull) => hull.typeId === ownedShips[ownedShips.length - 1].typeId);
    return [choices.length, ui.readinessText(ui.hullReadiness(selected, trained)), ui.gateText(selected, site)];
  });
  const combat = timePer(ui.DED_SITE_RULES, (site) => {
    for (const hull of ownedShips) {
      ui.readinessText(ui.hullReadiness(hull, trained));
      ui.gateText(hull, site);
    }
  });

  console.log(`ship workspaces benchmark: Node ${process.versions.node}, ${rounds} rounds, median (p99) per step`);
  console.log(`FITTINGS match per keystroke over ${catalog.length} rows: ${fmt(fittings)} (goal < 2 ms)`);
  console.log(`SHIPS match over ${ships.length} hulls + 72 verdicts per keystroke: ${fmt(shipsTimes)} (goal < 2 ms)`);
  console.log(`FITTINGS ownership of one type over ${assets.length.toLocaleString('en-US')} asset rows: ${fmt(owned)} (goal < 5 ms)`);
  console.log(`COMBAT refresh with ${ownedShips.length} owned ships (choices, selection, checks): ${fmt(combatView)} (goal < 2 ms)`);
  console.log(`COMBAT readiness + gate text for every one of ${ownedShips.length} owned ships: ${fmt(combat)} (goal < 2 ms)`);
});

// Every input is run once to warm up, then `rounds` times; each step's samples are pooled.
function timePer(inputs, step) {
  for (const input of inputs) step(input);
  const samples = [];
  for (let round = 0; round < rounds; round += 1) {
    for (const input of inputs) {
      const t0 = performance.now();
      step(input);
      samples.push(performance.now() - t0);
    }
  }
  samples.sort((a, b) => a - b);
  const q = (p) => samples[Math.min(samples.length - 1, Math.floor(p * samples.length))];
  return { median: q(0.5), p99: q(0.99) };
}

function fmt({ median, p99 }) {
  return `${median.toFixed(3)} ms (p99 ${p99.toFixed(3)} ms)`;
}


#!/usr/bin/env node
// Pilot workspaces benchmark: CORPORATION's own work, bundled by the UI's own
// Vite and run under Node. Prints medians (and 99th percentiles):
// - readiness of 500 saved fits of 30 items each against one catalogue index
//   (goal < 1 ms per fit), and their EVE fit text (goal < 0.5 ms per fit);
// - the corp hub record with 1,000 and 10,000 entries per list: reading it,
//   the four first-5 board views, one onboarding keystroke's whole-record
//   write (goal < 4 ms at 1,000), and its size against the web view's store.
// With --app the real app runs tests/e2e/corporation.test.mjs through the
// real-app runner and its figures are printed too: click to boards (goal
// < 150 ms, before ESI answers), to identity and to fits, SSO grants per opening.
//
//   node bench/pilot-workspaces/run.mjs [--rounds R] [--app [build dir]]
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { numberOption, percentile, seededRandom, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = resolve(here, '..', '..');
const rounds = numberOption('--rounds', 21);
// Measured in this web view: about 5.2 million characters per origin, keys and values.
const STORE_CHARACTERS = 5_200_000;

// An in-memory store with the web view's quota, standing in for localStorage under Node.
class QuotaStorage {
  #items = new Map();
  limit = STORE_CHARACTERS;
  get length() { return this.#items.size; }
  key(index) { return [...this.#items.keys()][index] ?? null; }
  getItem(key) { return this.#items.has(key) ? this.#items.get(key) : null; }
  removeItem(key) { this.#items.delete(key); }
  clear() { this.#items.clear(); }
  setItem(key, value) {
    const text = String(value);
    let used = 0;
    for (const [k, v] of this.#items) if (k !== key) used += k.length + v.length;
    if (used + key.length + text.length > this.limit) throw new DOMException('quota', 'QuotaExceededError');
    this.#items.set(key, text);
  }
}
globalThis.localStorage = new QuotaStorage();

await withUiBundle(join(here, 'entry.ts'), async (ui) => {
  const next = seededRandom(20261215);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const catalog = await ui.loadModuleCatalog();
  const names = await ui.loadTypeNames();
  const ships = ui.allShips();

  // 500 fits of 30 items: modules and rigs from the catalogue in their slots, drones and charges by name.
  const flags = ['HiSlot', 'MedSlot', 'LoSlot', 'RigSlot', 'SubSystemSlot', 'DroneBay', 'Cargo', 'FighterBay'];
  const fits = Array.from({ length: 500 }, (_, f) => ({
    fitting_id: 70000 + f,
    name: `Doctrine ${f}`,
    description: '',
    ship_type_id: pick(ships).typeId,
    items: Array.from({ length: 30 }, (_, i) => {
      const flag = pick(flags);
      return { type_id: pick(catalog).typeId, flag: flag.endsWith('Slot') ? `${flag}${i % 8}` : flag, quantity: 1 + (i % 3) };
    }),
  }));
  const skillIds = [...new Set(catalog.flatMap((m) => m.requirements.map((r) => r.skillTypeId)))];
  const trained = ui.namedTrainedSkills(skillIds.map((id) => ({ skill_id: id, active_skill_level: 1 + Math.floor(next() * 5) })));

  const indexBuild = time(() => ui.fitReadiness(fits[0], catalog, trained, 'LIVE DATA'));
  const readiness = timePer(fits, (fit) => ui.fitReadiness(fit, catalog, trained, 'LIVE DATA'));
  const table = { table: names, failed: false };
  const exportTimes = timePer(fits, (fit) => ui.fitCopy(fit, table));
  const copied = fits.filter((fit) => ui.fitCopy(fit, table).kind === 'text').length;

  console.log(`pilot workspaces benchmark: Node ${process.versions.node}, ${rounds} rounds, median (p99)`);
  console.log(`catalogue index (${catalog.length} rows), built once with the first fit: ${indexBuild.toFixed(2)} ms`);
  console.log(`readiness per fit (30 items, 500 fits): ${fmt(readiness)} (goal < 1 ms)`);
  console.log(`EVE fit text per fit (30 items, 500 fits, ${copied} with every name): ${fmt(exportTimes)} (goal < 0.5 ms)`);

  for (const perList of [1_000, 10_000]) hubFigures(ui, perList, next);
});

function hubFigures(ui, perList, next) {
  localStorage.clear();
  const id = () => crypto.randomUUID();
  const word = () => ['Sunday', 'armor', 'fleet', 'Amarr', 'Jita', 'ice', 'belt', 'doctrine', 'haul', 'tritanium'][Math.floor(next() * 10)];
  const words = (count) => Array.from({ length: count }, word).join(' ');
  const hub = {
    operations: Array.from({ length: perList }, () => ui.createOperation(
      { title: words(3), activity: 'PVP', startsAt: '2026-12-20T19:30', doctrine: words(2), staging: word() }, id())),
    doctrines: Array.from({ length: perList }, () => ui.createPackage(
      { name: words(2), activity: 'PVE', fittingText: `[Vexor, ${words(2)}]\n${Array.from({ length: 12 }, () => words(3)).join('\n')}`, notes: words(6) }, id())),
    projects: Array.from({ length: perList }, () => ui.createProject({ title: words(3), goal: words(8) }, id())),
    logistics: Array.from({ length: perList }, () => ui.createHaulingRequest(
      { title: words(3), origin: word(), destination: word(), cargo: words(4) }, id())),
    onboarding: { welcome: words(40), staging: words(10), voice: words(8) },
  };
  const text = JSON.stringify(hub);
  const fits = text.length + ui.CORP_HUB_KEY.length <= STORE_CHARACTERS;
  const label = `hub ${perList.toLocaleString('en-US')} entries per list`;
  console.log(`${label}: ${text.length.toLocaleString('en-US')} characters, `
    + `${((100 * text.length) / STORE_CHARACTERS).toFixed(1)}% of the ${STORE_CHARACTERS.toLocaleString('en-US')}-character store`
    + (fits ? '' : ' (does not fit: the web view refuses the write; timed below without the limit)'));
  localStorage.limit = fits ? STORE_CHARACTERS : Infinity;
  localStorage.setItem(ui.CORP_HUB_KEY, text);

  const read = timeRounds(() => ui.readCorpHub());
  const stored = ui.readCorpHub();
  const view = timeRounds(() => [
    ui.boardEntries(stored.hub.operations, ui.readOperation),
    ui.boardEntries(stored.hub.doctrines, ui.readPackage),
    ui.boardEntries(stored.hub.projects, ui.readProject),
    ui.boardEntries(stored.hub.logistics, ui.readHaulingRequest),
  ]);
  let current = stored;
  let typed = '';
  const keystroke = timeRounds(() => {
    typed += 'x';
    current = ui.saveCorpHub(current, { ...current.hub, onboarding: { ...current.hub.onboarding, staging: typed } });
  });
  console.log(`${label}: read ${fmt(read)}, first-5 views of the four boards ${fmt(view)}, `
    + `write per onboarding keystroke ${fmt(keystroke)}${perList === 1_000 ? ' (goal < 4 ms)' : ''}`);
}

function time(step) {
  const t0 = performance.now();
  step();
  return performance.now() - t0;
}

// Every input once to warm up, then `rounds` times; samples are pooled.
function timePer(inputs, step) {
  for (const input of inputs) step(input);
  const samples = [];
  for (let round = 0; round < rounds; round += 1) for (const input of inputs) samples.push(time(() => step(input)));
  return summary(samples);
}

function timeRounds(step) {
  step();
  return summary(Array.from({ length: Math.max(rounds, 5) }, () => time(step)));
}

function summary(samples) {
  samples.sort((a, b) => a - b);
  return { median: percentile(samples, 50), p99: percentile(samples, 99) };
}

function fmt({ median, p99 }) {
  return `${median.toFixed(3)} ms (p99 ${p99.toFixed(3)} ms)`;
}

const appAt = process.argv.indexOf('--app');
if (appAt > 0) {
  const given = process.argv[appAt + 1];
  const buildDir = resolve(given && !given.startsWith('--') ? given : join(repoRoot, 'build', 'test'));
  const run = spawnSync(join(repoRoot, 'tests', 'e2e', 'run-app-tests.sh'), [buildDir, 'corporation.test.mjs'], {
    stdio: ['ignore', 'pipe', 'inherit'],
    encoding: 'utf8',
  });
  if (run.status !== 0) {
    process.stdout.write(run.stdout);
    throw new Error(`the real-app run failed (exit ${run.status})`);
  }
  // The test prints its figures as TAP comments.
  for (const line of run.stdout.split('\n')) if (line.startsWith('# \\# ')) console.log(`real app: ${line.slice(5)}`);
}

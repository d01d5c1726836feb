#!/usr/bin/env node
// Route search benchmark: the UI's findRoute (bundled by the UI's own Vite,
// run under Node) against a C++ Dijkstra with the same tie-break on the same
// generated tables and the same 10,000 random reachable pairs. The C++ side
// runs twice: the tuned reference (one 64-bit heap key, reused heap storage,
// -O3 -march=native) that the UI is held to, and the plain one
// (std::priority_queue of tuples, -O2) for comparison.
// Also times parsing and indexing the start-up tables in fresh processes, and
// sizes the UI build's first-screen JavaScript and its largest lazy pieces.
//
//   node bench/route/run.mjs [--pairs N] [--seed S] [--rounds R]
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = resolve(here, '..', '..');
const uiDir = join(repoRoot, 'ui');
const dataDir = join(uiDir, 'static', 'data');

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const pairCount = option('--pairs', 10000);
const seed = option('--seed', 20261215);
const startupRuns = 7;
// Each implementation times every pair in several interleaved rounds; a pair's
// time is its fastest round, which filters out pre-emption on a busy machine.
const rounds = option('--rounds', 3);

const work = mkdtempSync(join(tmpdir(), 'orvella-route-bench-'));
try {
  // 1. Bundle the UI modules exactly as the UI build treats them (JSON tables included).
  const vite = await import(pathToFileURL(join(uiDir, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href);
  await vite.build({
    configFile: false,
    root: uiDir,
    logLevel: 'warn',
    build: {
      outDir: join(work, 'bundle'),
      emptyOutDir: true,
      minify: true,
      lib: { entry: join(here, 'entry.ts'), formats: ['es'], fileName: () => 'route.mjs' },
    },
  });
  const bundle = pathToFileURL(join(work, 'bundle', 'route.mjs')).href;

  // 2. Start-up: parse and index the start-up tables in a fresh process each
  //    time; importing an empty module the same way gives the fixed cost of the
  //    process and module loader, which the figure below leaves out.
  const emptyModule = pathToFileURL(join(work, 'empty.mjs')).href;
  writeFileSync(join(work, 'empty.mjs'), 'export {};\n');
  const timeImport = (url) => {
    const script = `const t0 = performance.now(); await import(${JSON.stringify(url)}); console.log(performance.now() - t0);`;
    return Number(execFileSync(process.execPath, ['--input-type=module', '-e', script], { encoding: 'utf8' }).trim());
  };
  const startup = [];
  const baseline = [];
  for (let i = 0; i < startupRuns; i += 1) {
    baseline.push(timeImport(emptyModule));
    startup.push(timeImport(bundle));
  }

  // 3. Pairs: uniform random systems, kept when a route exists (same part of the graph).
  const ui = await import(bundle);
  const systems = ui.allSystems();
  const part = connectedParts(systems, ui.allStargateLinks());
  const next = mulberry32(seed);
  const pairs = [];
  while (pairs.length < pairCount) {
    const a = systems[Math.floor(next() * systems.length)];
    const b = systems[Math.floor(next() * systems.length)];
    if (part.get(a.id) === part.get(b.id)) pairs.push([a, b]);
  }

  // 4. Build the C++ references: the plain one as it always was, the tuned one for this machine.
  const references = [
    { name: 'tuned', label: 'C++ tuned -O3 -march=native', flags: ['-O3', '-march=native'] },
    { name: 'plain', label: 'C++ std::priority_queue -O2', flags: ['-O2'] },
  ].map((reference) => {
    const binary = join(work, `route_bench_${reference.name}`);
    const source = join(here, 'route_bench.cpp');
    execFileSync('g++', ['-std=c++20', ...reference.flags, '-Wall', '-Wextra', '-o', binary, source], { stdio: 'inherit' });
    return { ...reference, binary };
  });

  const lines = [];
  for (const avoid of [true, false]) {
    // Warm up the JIT the way a running UI is warm.
    for (let i = 0; i < Math.min(1000, pairs.length); i += 1) ui.findRoute(pairs[i][0].name, pairs[i][1].name, avoid);
    const costs = new Array(pairs.length);
    for (let i = 0; i < pairs.length; i += 1) {
      const route = ui.findRoute(pairs[i][0].name, pairs[i][1].name, avoid);
      if (!route) throw new Error(`no route ${pairs[i][0].name} → ${pairs[i][1].name}`);
      costs[i] = route.cost;
    }
    const pairsFile = join(work, `pairs-${avoid ? 1 : 0}.txt`);
    writeFileSync(pairsFile, pairs.map(([a, b], i) => `${a.id} ${b.id} ${costs[i]}`).join('\n') + '\n');

    const jsBest = new Float64Array(pairs.length).fill(Infinity);
    const cppBest = references.map(() => new Float64Array(pairs.length).fill(Infinity));
    for (let round = 0; round < rounds; round += 1) {
      for (let i = 0; i < pairs.length; i += 1) {
        const [a, b] = pairs[i];
        const t0 = performance.now();
        ui.findRoute(a.name, b.name, avoid);
        jsBest[i] = Math.min(jsBest[i], (performance.now() - t0) * 1000);
      }
      references.forEach((reference, r) => {
        const args = [dataDir, pairsFile, avoid ? '1' : '0', reference.name];
        const run = spawnSync(reference.binary, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
        if (run.status !== 0) throw new Error(`C++ reference (${reference.name}) failed (${run.status}): ${run.stderr}`);
        run.stdout
          .trim()
          .split('\n')
          .forEach((line, i) => {
            cppBest[r][i] = Math.min(cppBest[r][i], Number(line));
          });
      });
    }
    const js = percentiles(jsBest);
    lines.push(
      `avoidLowSecurity=${avoid}: findRoute (UI bundle, Node ${process.versions.node}) median ${fmt(js.median)} µs, p99 ${fmt(js.p99)} µs; ` +
        `costs agree with both references on all ${pairs.length}`,
    );
    references.forEach((reference, r) => {
      const cpp = percentiles(cppBest[r]);
      lines.push(
        `  ${reference.label}: median ${fmt(cpp.median)} µs, p99 ${fmt(cpp.p99)} µs | ` +
          `UI/C++ median ${(js.median / cpp.median).toFixed(2)}×, p99 ${(js.p99 / cpp.p99).toFixed(2)}×` +
          (reference.name === 'tuned' ? ' (goal: within 1.5×)' : ''),
      );
    });
  }

  console.log(
    `route benchmark: ${pairs.length} random reachable pairs, seed ${seed}, ${systems.length} systems, best of ${rounds} interleaved rounds per pair`,
  );
  for (const line of lines) console.log(line);
  const s = percentiles(Float64Array.from(startup));
  const b = percentiles(Float64Array.from(baseline));
  console.log(
    `start-up tables (systems, stargates, ships, resources, skills) load, parse + index in a fresh process: median ${fmt(s.median)} ms ` +
      `(empty-module import ${fmt(b.median)} ms, difference ${fmt(s.median - b.median)} ms) over ${startupRuns} runs`,
  );

  // 5. The UI build as the app embeds it: what the first screen loads, and the largest lazy pieces.
  const output = await vite.build({
    configFile: join(uiDir, 'vite.config.ts'),
    root: uiDir,
    logLevel: 'error',
    build: { outDir: join(work, 'ui-dist'), emptyOutDir: true },
  });
  const chunks = (Array.isArray(output) ? output : [output]).flatMap((o) => o.output).filter((o) => o.type === 'chunk');
  const byFile = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const initial = new Set();
  const visit = (fileName) => {
    if (initial.has(fileName)) return;
    initial.add(fileName);
    for (const imported of byFile.get(fileName)?.imports ?? []) visit(imported);
  };
  for (const chunk of chunks) if (chunk.isEntry) visit(chunk.fileName);
  const sized = (chunk) => ({ name: chunk.fileName, raw: Buffer.byteLength(chunk.code), gzip: gzipSync(chunk.code).length });
  const first = [...initial].map((fileName) => sized(byFile.get(fileName)));
  const lazy = chunks.filter((chunk) => !initial.has(chunk.fileName)).map(sized).sort((a, b) => b.raw - a.raw);
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  const total = (list, field) => list.reduce((sum, item) => sum + item[field], 0);
  console.log(
    `UI first screen JavaScript: ${kb(total(first, 'raw'))} raw, ${kb(total(first, 'gzip'))} gzip in ${first.length} chunk(s) ` +
      `(${first.map((c) => c.name).join(', ')}); ${lazy.length} lazy chunks, ${kb(total(lazy, 'raw'))} raw in all`,
  );
  const firstTables = [...initial]
    .flatMap((fileName) => Object.entries(byFile.get(fileName).modules))
    .filter(([id]) => /[\\/]static[\\/]data[\\/][^\\/]+\.json$/.test(id))
    .map(([id, info]) => `${id.split(/[\\/]/).pop()} ${kb(info.renderedLength)}`);
  console.log(`  static tables in the first screen: ${firstTables.join(', ') || 'none'}`);
  for (const chunk of lazy.slice(0, 5)) console.log(`  lazy ${chunk.name}: ${kb(chunk.raw)} raw, ${kb(chunk.gzip)} gzip`);
} finally {
  rmSync(work, { recursive: true, force: true });
}

function percentiles(values) {
  const sorted = Float64Array.from(values).sort();
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p99: at(0.99) };
}

function fmt(value) {
  return value.toFixed(1);
}

function mulberry32(seedValue) {
  let a = seedValue >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function connectedParts(systems, links) {
  const neighbours = new Map();
  for (const [a, b] of links) {
    if (!neighbours.has(a)) neighbours.set(a, []);
    neighbours.get(a).push(b);
  }
  const part = new Map();
  for (const system of systems) {
    if (part.has(system.id)) continue;
    const stack = [system.id];
    part.set(system.id, system.id);
    while (stack.length) {
      for (const n of neighbours.get(stack.pop()) ?? []) {
        if (!part.has(n)) {
          part.set(n, system.id);
          stack.push(n);
        }
      }
    }
  }
  return part;
}

#!/usr/bin/env node
// MAP benchmark: bundles the app's map drawing and a literal reference drawing
// with the UI's own Vite, then runs map.bench.mjs in the real app through the
// real-app runner (Xvfb, WebKitWebDriver, the CCP simulator) and prints the
// figures it wrote.
//
//   node bench/map/run.mjs [build dir]   (default build/test; needs a built app)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repoRoot = resolve(here, '..', '..');
const uiDir = join(repoRoot, 'ui');
const buildDir = resolve(process.argv[2] ?? join(repoRoot, 'build', 'test'));

const work = mkdtempSync(join(tmpdir(), 'orvella-map-bench-'));
try {
  const vite = await import(pathToFileURL(join(uiDir, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href);
  await vite.build({
    configFile: false,
    root: uiDir,
    logLevel: 'warn',
    define: { __ORVELLA_ZKILL_BASE_URL__: '""' },
    build: {
      outDir: work,
      emptyOutDir: true,
      minify: true,
      lib: { entry: join(here, 'entry.ts'), formats: ['iife'], name: 'orvellaMapBenchBundle', fileName: () => 'map-bench.js' },
    },
  });
  const run = spawnSync(join(repoRoot, 'tests', 'e2e', 'run-app-tests.sh'), [buildDir, join(here, 'map.bench.mjs')], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, ORVELLA_MAP_BENCH_BUNDLE: join(work, 'map-bench.js') },
    encoding: 'utf8',
  });
  if (run.status !== 0) {
    process.stdout.write(run.stdout);
    throw new Error(`the real-app run failed (exit ${run.status})`);
  }
  process.stdout.write(readFileSync(join(buildDir, 'e2e', 'map-bench.txt'), 'utf8'));
} finally {
  rmSync(work, { recursive: true, force: true });
}

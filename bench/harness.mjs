// Shared pieces of the Node benchmarks: command-line numbers, a seeded random
// source, percentiles, and bundling a benchmark's entry with the UI's own Vite
// so the UI modules run under Node exactly as the UI build treats them.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const uiDir = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', 'ui');

/** `--name N` from the command line as a number, or the fallback. */
export function numberOption(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}

/** Small deterministic generator (mulberry32): the same seed gives the same data. */
export function seededRandom(seedValue) {
  let state = seedValue >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** The p-th percentile of an ascending list. */
export const percentile = (sorted, p) =>
  sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

/**
 * Bundles `entry` with the UI's Vite into a temporary folder, imports it and
 * hands the module to `use`; the folder is removed afterwards. With
 * `uiConfig` the UI's own vite.config.ts (its build settings) is used.
 */
export async function withUiBundle(entry, use, { uiConfig = false } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'orvella-bench-'));
  try {
    const vite = await import(pathToFileURL(join(uiDir, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href);
    await vite.build({
      configFile: uiConfig ? join(uiDir, 'vite.config.ts') : false,
      root: uiDir,
      logLevel: 'warn',
      build: {
        outDir: join(work, 'bundle'),
        emptyOutDir: true,
        minify: true,
        lib: { entry, formats: ['es'], fileName: () => 'bench.mjs' },
      },
    });
    return await use(await import(pathToFileURL(join(work, 'bundle', 'bench.mjs')).href));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Response-store benchmark in the real app, against the local CCP simulator.
// Run through the real-app runner (it starts Xvfb, the keyring, the simulator
// and WebKitWebDriver):
//
//   tests/e2e/run-app-tests.sh build/test ../../bench/store/store.bench.mjs
//
// For 1,000, 10,000, 50,000 and 120,000 asset rows it prints:
// - the write and read-back time of the stored asset entry in the page's
//   IndexedDB (the UI's own store code, bundled by the UI's Vite and run in
//   the app's page; median of 3);
// - the whole live asset load through the real host (`fetch_eve_esi`) against
//   the simulator, every page held back 100 ms so that the pages in flight at
//   once show in the simulator's request times; with the slowest single page,
//   the concurrency reached and the target rounds × 1.5 × slowest page (page 1
//   is a round of its own: it tells the page count);
// - the resident memory of the web process at start, after those loads, and
//   after the app's own sign-in and background sync of 120,000 rows.
// Targets: a stored 120,000-row entry read back in under 300 ms; the live load
// within its target; the web process under 400 MB after the app's own sync.
// needs: ccp-sim
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  appPids, cacheKeysOf, closeTourIfOpen, signIn, simControl, sleep, startOnShell, waitUntil,
} from '../../tests/e2e/app-harness.mjs';
import { memoryText, webProcessMemoryMb } from '../../tests/e2e/app-memory.mjs';
import { bundleForPage, inPage } from '../../tests/e2e/page-bundle.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const BUNDLE = 'OrvellaStoreBench';
const SIZES = [1_000, 10_000, 50_000, 120_000];
const PAGE_DELAY_MS = 100;
const ORRIN = { id: '90000005', name: 'Orrin Kael' };
// Time the page gets to settle before its memory is read.
const SETTLE_MS = 15_000;

// Runs `body` (an async function's text, given `bench` and `args`) in the page.
const inBenchPage = (driver, body, args) => inPage(driver, BUNDLE, `const bench = page; ${body}`, args);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${Math.round(value)} ms`;

// The most requests whose start lies within one page's service time of each other.
function inFlight(starts, windowMs) {
  const times = starts.sort((a, b) => a - b);
  let most = 0;
  for (let first = 0, last = 0; last < times.length; last += 1) {
    while (times[last] - times[first] >= windowMs) first += 1;
    most = Math.max(most, last - first + 1);
  }
  return most;
}

test('response store and asset load figures', { timeout: 1_200_000 }, async (t) => {
  const script = await bundleForPage(join(here, 'entry.ts'), BUNDLE);
  await simControl('POST', '/reset');
  const driver = await startOnShell();
  const lines = [];
  const print = (line) => {
    lines.push(line);
    t.diagnostic(line);
  };
  try {
    await closeTourIfOpen(driver);
    await sleep(SETTLE_MS);
    const atStart = webProcessMemoryMb();
    await driver.executeScript(script);

    print('rows     pages  write    read (median of 3)');
    for (const rows of SIZES) {
      const figures = await inBenchPage(driver, `
        const cache = new bench.EsiResponseCache();
        const pages = bench.generateLargeHangar({ rowCount: args.rows });
        const entry = { data: { assets: pages.flat(), pages: pages.length }, expiresAt: new Date().toISOString(), fetchedAt: new Date().toISOString() };
        const writes = [], reads = [];
        for (let run = 0; run < 3; run += 1) {
          let start = performance.now();
          await cache.save('character:bench:assets', entry);
          writes.push(performance.now() - start);
          start = performance.now();
          const back = await cache.load('character:bench:assets');
          reads.push(performance.now() - start);
          if (back.data.assets.length !== args.rows) throw new Error('read back ' + back.data.assets.length + ' rows');
        }
        await bench.clearCharacterEsiCache('bench');
        return { writes, reads, pages: pages.length };`, { rows });
      print(`${String(rows).padEnd(8)} ${String(figures.pages).padEnd(6)} ${ms(median(figures.writes)).padEnd(8)} ${ms(median(figures.reads))}`);
    }

    await simControl('POST', '/settings', { largeHangarRows: 1000 });
    await signIn(driver, ORRIN);
    await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).length > 0, 'the first sync', 120_000);
    await driver.executeScript(script);

    // Live loads: stored answers expire at once, every asset page is held back.
    await simControl('POST', '/settings', { expiresOffsetSeconds: -60 });
    await simControl('POST', '/faults', { kind: 'delay', delayMs: PAGE_DELAY_MS, path: '/v5/characters/*/assets/*', count: 'unlimited' });
    print('');
    print(`live asset load through the host, each page held back ${PAGE_DELAY_MS} ms by the simulator`);
    // Page 1 comes alone (it tells the page count), the rest side by side:
    // two rounds at the least, however many requests are in flight.
    print('rows     pages  load      slowest page  in flight  target (rounds x 1.5 x slowest page)');
    for (const rows of SIZES) {
      await simControl('POST', '/settings', { largeHangarRows: rows });
      const single = await inBenchPage(driver, `
        const token = await bench.getCharacterAccessToken(args.id);
        const times = [];
        for (let run = 0; run < 5; run += 1) {
          const start = performance.now();
          const response = await bench.EsiTransport(bench.esiUrl('/v5/characters/' + args.id + '/assets/?page=1'), { Authorization: 'Bearer ' + token });
          if (response.status !== 200) throw new Error('page answered ' + response.status);
          times.push(performance.now() - start);
        }
        return Math.max(...times);`, { id: ORRIN.id });
      await simControl('DELETE', '/requests');
      const load = await inBenchPage(driver, `
        // Nothing stored: the load goes to ESI for every page.
        await bench.clearCharacterEsiCache(args.id);
        const sync = bench.createCharacterSync();
        const start = performance.now();
        const snapshot = await sync.loadAssetSnapshot(args.id);
        if (snapshot.status !== 'LIVE DATA' || snapshot.assets.length !== args.rows) throw new Error(snapshot.status + ' ' + snapshot.assets.length);
        return performance.now() - start;`, { id: ORRIN.id, rows });
      const log = (await simControl('GET', '/requests?service=esi')).requests.filter((entry) => entry.path.includes('/assets/'));
      const pages = Math.ceil(rows / 1000);
      const concurrency = inFlight(log.map((entry) => Date.parse(entry.at)), PAGE_DELAY_MS);
      const rounds = pages === 1 ? 1 : 1 + Math.ceil((pages - 1) / concurrency);
      const target = 1.5 * single * rounds;
      print(`${String(rows).padEnd(8)} ${String(pages).padEnd(6)} ${ms(load).padEnd(9)} ${ms(single).padEnd(13)} ${String(concurrency).padEnd(10)} ${ms(target)} ${load <= target ? 'met' : 'MISSED'}`);
    }
    print('');
    print(`web process memory at start, before anything is read: ${memoryText(atStart)}`);
    print(`web process memory after the benchmark's loads: ${memoryText(webProcessMemoryMb())}`);
  } finally {
    await simControl('DELETE', '/faults');
    await driver.quit();
  }

  // The app's own background sync of the full hangar, in a fresh profile.
  await waitUntil(() => appPids().length === 0, 'the first run to end');
  await simControl('POST', '/reset');
  await simControl('POST', '/settings', { largeHangarRows: 120_000 });
  const app = await startOnShell();
  try {
    await closeTourIfOpen(app);
    const start = Date.now();
    await signIn(app, ORRIN);
    await waitUntil(async () => (await cacheKeysOf(app, ORRIN.id)).includes(`character:${ORRIN.id}:assets`),
      'the stored hangar', 180_000);
    const synced = Date.now() - start;
    await sleep(SETTLE_MS);
    print(`sign-in and background sync of 120,000 rows until stored: ${ms(synced)}`);
    print(`web process memory ${SETTLE_MS / 1000} s after that sync: ${memoryText(webProcessMemoryMb())}`);
  } finally {
    await app.quit();
  }
  console.log(lines.join('\n'));
});

// A pilot with 120,000 asset rows (the simulator's generated hangar): the
// background sync stores the whole hangar in the page's IndexedDB, and after a
// restart with ESI answering 503 MY STUFF shows the stored hangar as CACHED
// DATA. No token lands in any of the web view's stores.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  appForFile, appPids, cacheKeysOf, callHost, openSection, quitApp, resetSimulator, restartApp, saveScreenshot, simControl,
  startApp, textOf, waitUntil, webProfileDirs,
} from './app-harness.mjs';

const ORRIN = { id: '90000005', name: 'Orrin Kael' };
const ASSETS_KEY = `character:${ORRIN.id}:assets`;
const JWT_SHAPE = /eyJ[\w-]{8,}\.eyJ[\w-]{8,}\.[\w-]{8,}/;

// Each case starts the app itself: the simulator is set up before each start.
const driver = appForFile({ start: false });

function filesUnder(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(path) : entry.isFile() ? [path] : [];
  });
}

test('a 120,000-row hangar is stored, survives a restart and is served as CACHED DATA while ESI answers 503', async () => {
  await resetSimulator();
  // Answers that expire at once: after the restart the app must ask ESI again.
  await simControl('POST', '/settings', { expiresOffsetSeconds: -60 });
  await startApp(driver, { signIn: ORRIN });
  await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).includes(ASSETS_KEY), 'the stored hangar', 180_000);
  const stored = await callHost(driver, { cmd: 'load_eve_refresh_token', args: { characterId: ORRIN.id } });
  assert.equal(stored.ok, true, stored.error);
  const refreshToken = stored.value;
  // localStorage keeps only the small records: no response under the old prefix.
  const oldKeys = await driver.executeScript(
    'return Object.keys(localStorage).filter((key) => key.startsWith("orvella.esi-cache.v1."))');
  assert.deepEqual(oldKeys, []);
  await quitApp(driver);

  const pages = (await simControl('GET', '/requests?service=esi')).requests.filter((entry) => entry.path.includes('/assets/') && entry.status === 200);
  assert.ok(pages.length >= 120, `${pages.length} asset pages were read`);

  // Nothing secret in the web view's files, the IndexedDB database included.
  const files = webProfileDirs.flatMap(filesUnder);
  assert.ok(files.some((file) => file.includes('IndexedDB')), 'the response store is on disk');
  for (const file of files) {
    const bytes = readFileSync(file);
    for (const encoding of ['utf8', 'utf16le']) {
      assert.equal(bytes.includes(Buffer.from(refreshToken, encoding)), false, `refresh token in ${file}`);
      assert.equal(JWT_SHAPE.test(bytes.toString(encoding === 'utf8' ? 'latin1' : 'utf16le')), false, `JWT in ${file}`);
    }
  }

  await simControl('POST', '/faults', { kind: 'server-error', status: 503, path: '/v*/characters/*', count: 'unlimited' });
  await simControl('DELETE', '/requests');
  try {
    await startApp(driver, { keepProfile: true });
    await openSection(driver, 'MY STUFF');
    // The count is grouped in the user's locale: compare its digits.
    await waitUntil(async () => ((await textOf(driver, '[data-testid="asset-records"]')) ?? '').replace(/\D/g, '') === '120000',
      'the stored hangar in MY STUFF', 60_000)
      .catch(async (error) => {
        error.message += ` (records read ${JSON.stringify(await textOf(driver, '[data-testid="asset-records"]'))})`;
        throw error;
      });
    assert.equal(await textOf(driver, '.page-header .data-badge'), 'CACHED DATA');
    const refused = (await simControl('GET', '/requests?service=esi')).requests.filter((entry) => entry.path.includes('/assets/'));
    assert.ok(refused.some((entry) => entry.status === 503), 'the restarted app asked ESI and got 503');
    await saveScreenshot(driver, 'large-hangar-cached-after-restart');
  } finally {
    await simControl('DELETE', '/faults');
  }
});

// The web view's IndexedDB itself, on the app's own origin: a 50 MiB value is
// taken and is still there after a restart (localStorage stops near 5 MiB).
const SCRATCH = 'orvella-capacity-check';
const FIFTY_MIB = 50 * 1024 * 1024;

function inScratchDatabase(body) {
  return driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const open = indexedDB.open(${JSON.stringify(SCRATCH)}, 1);
    open.onupgradeneeded = () => open.result.createObjectStore('values');
    open.onerror = () => done({ error: String(open.error) });
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('values', 'readwrite').objectStore('values');
      const finish = (value) => { db.close(); done(value); };
      ${body}
    };`);
}

test('the app\'s IndexedDB takes a 50 MiB value and keeps it across a restart', async () => {
  await startApp(driver, { keepTour: true });
  const written = await inScratchDatabase(`
    const bytes = new Uint8Array(${FIFTY_MIB});
    for (let index = 0; index < bytes.length; index += 4096) bytes[index] = (index / 4096) % 251;
    const put = store.put(bytes, 'large');
    put.onsuccess = () => finish({ ok: true });
    put.onerror = () => finish({ error: String(put.error) });`);
  assert.deepEqual(written, { ok: true });

  await restartApp(driver, { keepTour: true });
  const back = await inScratchDatabase(`
    const get = store.get('large');
    get.onsuccess = () => {
      const bytes = get.result;
      let intact = bytes instanceof Uint8Array;
      for (let index = 0; intact && index < bytes.length; index += 4096) intact = bytes[index] === (index / 4096) % 251;
      finish({ length: bytes?.length, intact });
    };
    get.onerror = () => finish({ error: String(get.error) });`);
  assert.deepEqual(back, { length: FIFTY_MIB, intact: true });
  await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const request = indexedDB.deleteDatabase(${JSON.stringify(SCRATCH)});
    request.onsuccess = request.onerror = () => done();`);
  await quitApp(driver);
});

// WebKit lets its shared JavaScript context go after ten idle seconds; answers
// that wait longer than that must still reach the page without harm.
test('120 asset pages answered only after 12 s are all stored, and the app carries on', async () => {
  await resetSimulator();
  await simControl('POST', '/faults', { kind: 'delay', delayMs: 12_000, path: '/v5/characters/*/assets/*', count: 'unlimited' });
  try {
    await startApp(driver, { signIn: ORRIN });
    await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).includes(ASSETS_KEY), 'the stored hangar', 90_000);
    assert.equal(appPids().length, 1, 'the app is still running');
    const keys = await driver.executeScript('return Object.keys(localStorage).length');
    assert.ok(keys > 0, 'the page still answers');
  } finally {
    await simControl('DELETE', '/faults');
  }
});

// After a sign-in and a live data load, no refresh token and no JWT-shaped
// access token is left in the web view's files, the app's output or the page's
// storage. Only the keyring (the vault) may hold the refresh token.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { test } from 'node:test';

import { appForFile, cacheKeysOf, callHost, outputDir, PILOTS, waitUntil } from './app-harness.mjs';

const JWT_SHAPE = /eyJ[\w-]{8,}\.eyJ[\w-]{8,}\.[\w-]{8,}/;
const keyringDir = join(process.env.XDG_DATA_HOME, 'keyrings');

let refreshToken;

const driver = appForFile({ resetSimulator: true, signIn: PILOTS.aura, setup: readStoredToken });

async function readStoredToken() {
  // The background sync refreshes the token (a new access token, a rotated
  // refresh token) and caches the assets: wait for it, then read the token.
  await waitUntil(async () => (await cacheKeysOf(driver, PILOTS.aura.id)).length > 0, 'the first asset sync', 20000);
  const stored = await callHost(driver, { cmd: 'load_eve_refresh_token', args: { characterId: PILOTS.aura.id } });
  assert.equal(stored.ok, true, stored.error);
  refreshToken = stored.value;
  assert.ok(/^[\w-]{32,}$/.test(refreshToken), 'the stored refresh token has an unexpected form');
  // WebKit writes localStorage to its database shortly after a change.
  await waitUntil(() => filesUnder(process.env.XDG_DATA_HOME).some((file) => file.includes('com.orvella.companion')
    && readFileSync(file).includes(Buffer.from('orvella.eve-connection.v1', 'utf16le'))), 'localStorage on disk', 15000)
    .catch(() => {});
}

function filesUnder(dir) {
  if (!existsSync(dir)) return [];
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...filesUnder(path));
    else if (entry.isFile()) found.push(path);
  }
  return found;
}

// Text is searched as bytes in UTF-8 and UTF-16 (WebKit's storage databases keep UTF-16).
function secretsIn(bytes) {
  const hits = [];
  for (const encoding of ['utf8', 'utf16le']) {
    if (bytes.includes(Buffer.from(refreshToken, encoding))) hits.push(`refresh token (${encoding})`);
    if (JWT_SHAPE.test(bytes.toString(encoding === 'utf8' ? 'latin1' : 'utf16le'))) hits.push(`JWT (${encoding})`);
  }
  return hits;
}

test('no secret in the files of the private HOME and XDG directories (the keyring aside)', (t) => {
  const roots = ['HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'XDG_RUNTIME_DIR'].map((name) => process.env[name]);
  const files = [...new Set(roots.flatMap(filesUnder))].filter((file) => !file.startsWith(`${keyringDir}/`));
  const webkitFiles = files.filter((file) => file.includes('com.orvella.companion'));
  t.diagnostic(`${files.length} files scanned, ${webkitFiles.length} of them the web view's`);
  // The scan must see what the page stores: the pilot store's key is on disk.
  const marker = 'orvella.eve-connection.v1';
  assert.ok(webkitFiles.some((file) => ['utf8', 'utf16le'].some((enc) => readFileSync(file).includes(Buffer.from(marker, enc)))),
    `no file of the web view holds ${marker}`);
  const leaks = files.flatMap((file) => secretsIn(readFileSync(file)).map((what) => `${what} in ${file}`));
  assert.deepEqual(leaks, []);
});

test("no secret in the app's output or the other logs of the run", () => {
  const logs = ['app-stdout.log', 'app-stderr.log', 'webdriver.log', 'ccp-sim.log'].map((name) => join(outputDir, name));
  for (const log of logs) assert.ok(existsSync(log) && statSync(log).isFile(), `${log} is missing`);
  const leaks = logs.flatMap((log) => secretsIn(readFileSync(log)).map((what) => `${what} in ${log}`));
  assert.deepEqual(leaks, []);
});

test("no secret in the page's localStorage or sessionStorage", async () => {
  const contents = await driver.executeScript(`
    const dump = (store) => Object.keys(store).map((key) => key + '=' + store.getItem(key)).join('\\n');
    return { local: dump(localStorage), session: dump(sessionStorage), localKeys: localStorage.length };`);
  assert.ok(contents.localKeys > 0, 'localStorage is empty: nothing was searched');
  for (const [name, text] of Object.entries({ localStorage: contents.local, sessionStorage: contents.session })) {
    assert.equal(text.includes(refreshToken), false, `the refresh token is in ${name}`);
    assert.equal(JWT_SHAPE.test(text), false, `a JWT is in ${name}`);
  }
});

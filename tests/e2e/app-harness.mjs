// Shared pieces of the real-app tests: the WebDriver session, the app's
// processes and small waits.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { request } from 'node:http';
import { Builder, By, until } from 'selenium-webdriver';

export const appPath = requireEnv('ORVELLA_APP');
export const outputDir = requireEnv('ORVELLA_E2E_OUT');
export const openedUrlsFile = requireEnv('ORVELLA_E2E_OPENED');

export function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through run-app-tests.sh`);
  return value;
}

// The app's web profile (localStorage and caches); it outlives a session.
export const webProfileDirs = ['XDG_DATA_HOME', 'XDG_CACHE_HOME']
  .map((name) => join(requireEnv(name), 'com.orvella.companion'));

// Every session is a first start: the web profile of earlier sessions is
// removed (keyring entries stay), unless the test restarts on purpose. The
// runner's launcher execs the app with its output kept in log files.
export async function startAppSession({ keepProfile = false } = {}) {
  if (!keepProfile && appPids().length === 0) {
    for (const dir of webProfileDirs) rmSync(dir, { recursive: true, force: true });
  }
  return new Builder()
    .usingServer(requireEnv('ORVELLA_WEBDRIVER_URL'))
    .withCapabilities({
      browserName: 'orvella',
      'webkitgtk:browserOptions': { binary: process.env.ORVELLA_E2E_LAUNCHER || appPath, args: ['--automation'] },
    })
    .build();
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitUntil(check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// Calls a host command from the page exactly as the UI does and reports the
// settled promise as {ok, value} or {ok: false, error}.
export function callHost(driver, message) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.orvella.postMessage(arguments[0]).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: error instanceof Error ? error.message : String(error) }));`,
    message,
  );
}

// PIDs of running app processes started from the binary under test.
export function appPids() {
  try {
    return execFileSync('pgrep', ['-x', '-f', `${appPath}( .*)?`], { encoding: 'utf8' })
      .split('\n')
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];  // pgrep exits 1 when nothing matches
  }
}

// Wall-clock start of a process in ms since the epoch (10 ms resolution).
export function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const startTicks = Number(fields[19]);
  const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
  return (bootSeconds + startTicks / ticksPerSecond) * 1000;
}

export function launchPlain(args = [], env = process.env) {
  const child = spawn(appPath, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, stderr })));
  return { child, exited };
}

// The unique app registers its ID on the session bus once it is running.
export function appOwnsBusName() {
  try {
    const reply = execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path',
      '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.NameHasOwner', 'com.orvella.companion'],
    { encoding: 'utf8' });
    return reply.includes('true');
  } catch {
    return false;
  }
}

// TCP sockets a process listens on (from /proc/<pid>/net/tcp* and its fds).
export function listeningSocketsOf(pid) {
  const inodes = new Set();
  for (const file of ['tcp', 'tcp6']) {
    const lines = readFileSync(`/proc/${pid}/net/${file}`, 'utf8').trim().split('\n').slice(1);
    for (const line of lines) {
      const cols = line.trim().split(/\s+/);
      if (cols[3] === '0A') inodes.add(cols[9]);  // state LISTEN
    }
  }
  const owned = [];
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    try {
      const target = readlinkSync(`/proc/${pid}/fd/${fd}`);
      const match = /^socket:\[(\d+)\]$/.exec(target);
      if (match && inodes.has(match[1])) owned.push(match[1]);
    } catch { /* fd closed meanwhile */ }
  }
  return owned;
}

// ---- The CCP simulator the runner started (tools/ccp-sim) -------------------

// Test files that need it carry the line "// needs: ccp-sim" (the runner leaves
// them out for an app built against CCP's real services).
export const simulatorUrls = () => JSON.parse(requireEnv('ORVELLA_E2E_SIM'));

// Calls the simulator's control interface. node:http rather than fetch: the
// control port refuses requests that carry an Origin header. A fresh connection
// each time: a kept-alive one the simulator closed during a long step (a memory
// scan) would end the next call with "socket hang up".
export function simControl(method, path, body) {
  const payload = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = request(`${simulatorUrls().control}${path}`, {
      method,
      agent: false,
      headers: payload ? { 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) } : {},
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => {
        if (res.statusCode >= 400) reject(new Error(`simulator ${method} ${path}: ${res.statusCode} ${text}`));
        else resolve(text ? JSON.parse(text) : null);
      });
    });
    req.on('error', reject);
    req.end(payload);
  });
}

export const resetSimulator = () => simControl('POST', '/reset');

// The client ID the test build and the simulator share.
export const SIM_CLIENT_ID = '0a1b2c3d4e5f60718293a4b5c6d7e8f9';

/** The refresh and access token values the simulator issued to a pilot, for searching what holds them. */
export async function issuedTokens(pilot) {
  const issued = await simControl('GET', '/issued-tokens');
  return { refresh: issued.refreshTokens[pilot.id] ?? [], access: issued.accessTokens[pilot.id] ?? [] };
}

/**
 * Asks the host, as the page does, to hold a usable token of the pilot: {ok,
 * value: the pilot} while its refresh token is in the keyring (or its access
 * token in the host), else the host's sentence.
 */
export const hostAccess = (driver, pilot) =>
  callHost(driver, { cmd: 'refresh_eve_access', args: { characterId: pilot.id, clientId: SIM_CLIENT_ID } });

// What the stand-in xdg-open does with the simulator's sign-in page:
// 'follow', 'tamper-state' or 'record' (see run-app-tests.sh).
export function setOpenerMode(mode) {
  writeFileSync(requireEnv('ORVELLA_E2E_OPENER_MODE'), `${mode}\n`);
}

// ---- The UI -----------------------------------------------------------------

export const PILOTS = {
  aura: { id: '90000001', name: 'Aura Vesper' },
  kade: { id: '90000002', name: 'Kade Orlan' },
  mira: { id: '90000003', name: 'Mira Tessaro' },
  tamsin: { id: '90000004', name: 'Tamsin Rook' },
};

export const connectedSentence = (name) => `Connected as ${name}. Refresh token protected by the system keyring.`;
// Stored ESI responses live in the page's IndexedDB (ui/core/storage/responseDatabase.ts).
export const RESPONSE_DATABASE = 'orvella';
export const RESPONSE_STORE = 'esi-responses';

// A fresh session on the rendered shell, with the first-start tour still open.
export async function startOnShell(options) {
  const driver = await startAppSession(options);
  await driver.wait(until.elementLocated(By.css('.app-shell')), 15000, 'the shell to render');
  return driver;
}

export async function closeTourIfOpen(driver) {
  const close = await driver.findElements(By.css('button[aria-label="Close introduction"]'));
  if (close.length) {
    await mouseClick(driver, close[0]);
    await driver.wait(async () => (await driver.findElements(By.css('.welcome-tour'))).length === 0, 5000,
      'the tour to close');
  }
}

export async function openSection(driver, label) {
  await mouseClick(driver, await driver.findElement(By.css(`.icon-rail button[aria-label="${label}"]`)));
  await driver.wait(async () => (await driver.findElements(By.css(`.icon-rail button.active[aria-label="${label}"]`))).length
    === 1, 5000, `${label} to open`);
}

// Rendered text read in the page (WebDriver's getText also trips over the zoom).
export const textOfElement = (driver, element) => driver.executeScript('return arguments[0].innerText.trim()', element);
// Looked up and read in one step, so a workspace rebuilt meanwhile cannot leave a stale element.
export const textOf = (driver, css) =>
  driver.executeScript('const el = document.querySelector(arguments[0]); return el ? el.innerText.trim() : null', css);

// The panel's message: its alert after a failure, else its calm status line (the other is empty).
export const connectionStatus = (driver) => textOf(driver, '.connection-status:not(:empty)');

export async function waitForConnectionStatus(driver, expected, timeoutMs = 20000) {
  try {
    await waitUntil(async () => (await connectionStatus(driver)) === expected, `the status line "${expected}"`, timeoutMs);
  } catch (error) {
    error.message += ` (it reads "${await connectionStatus(driver)}")`;
    throw error;
  }
}

export const buttonNamed = (driver, text) => driver.findElement(By.xpath(`//button[normalize-space(.)="${text}"]`));
export const clickButton = async (driver, text) => mouseClick(driver, await buttonNamed(driver, text));

// Signs a fixture pilot in through SETTINGS, the simulator's consent and the
// loopback return; leaves SETTINGS open.
export async function signIn(driver, pilot) {
  setOpenerMode('follow');
  await simControl('POST', '/settings', { nextPilot: Number(pilot.id) });
  await openSection(driver, 'SETTINGS');
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(pilot.name));
}

// DISCONNECT asks first, naming the pilot; this answers yes.
export async function disconnectPilot(driver, pilot) {
  await clickButton(driver, 'DISCONNECT SELECTED CHARACTER');
  const question = await textOf(driver, '.connection-confirm p');
  if (!question?.startsWith(`Disconnect ${pilot.name}?`)) throw new Error(`the confirmation reads "${question}"`);
  await clickButton(driver, `DISCONNECT ${pilot.name.toUpperCase()}`);
}

export const storageKeys = (driver) =>
  driver.executeScript('return Object.keys(localStorage).sort()');

// Cache keys ("character:{id}:{dataset}") of one pilot's stored ESI responses,
// read from the page's IndexedDB without creating the database when absent.
export const cacheKeysOf = (driver, characterId) => driver.executeAsyncScript(`
  const done = arguments[arguments.length - 1];
  const prefix = 'character:' + arguments[0] + ':';
  indexedDB.databases().then((list) => {
    if (!list.some((db) => db.name === ${JSON.stringify(RESPONSE_DATABASE)})) return done([]);
    const open = indexedDB.open(${JSON.stringify(RESPONSE_DATABASE)});
    open.onerror = () => done([]);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains(${JSON.stringify(RESPONSE_STORE)})) { db.close(); return done([]); }
      const request = db.transaction(${JSON.stringify(RESPONSE_STORE)}).objectStore(${JSON.stringify(RESPONSE_STORE)}).getAllKeys();
      request.onsuccess = () => { db.close(); done(request.result.map(String).filter((key) => key.startsWith(prefix)).sort()); };
      request.onerror = () => { db.close(); done([]); };
    };
  }, () => done([]));`, characterId);

export async function saveScreenshot(driver, name) {
  const png = Buffer.from(await driver.takeScreenshot(), 'base64');
  mkdirSync(`${outputDir}/screenshots`, { recursive: true });
  const file = `${outputDir}/screenshots/${name}.png`;
  writeFileSync(file, png);
  return file;
}

// The shell is drawn with CSS zoom, and this WebKit reports element rects in
// unzoomed units while it hit-tests (and paints) in zoomed ones, so WebDriver's
// own element click and getText miss inside the shell.
// Where an element really is on screen, in viewport pixels (null when it is
// covered or off screen); see mouseClick.
export function screenRect(driver, element) {
  return driver.executeScript(`
    const el = arguments[0];
    el.scrollIntoView({ block: 'center', inline: 'nearest' });
    let zoom = 1;
    for (let node = el; node; node = node.parentElement) zoom *= Number(getComputedStyle(node).zoom) || 1;
    const r = el.getBoundingClientRect();
    // Scrolled, fixed and unzoomed placements; a hit test picks the true one.
    const candidates = [
      [zoom, (v, scroll) => (v + scroll) * zoom - scroll],
      [zoom, (v) => v * zoom],
      [1, (v) => v],
    ];
    for (const [scale, place] of candidates) {
      const left = place(r.left, scrollX), top = place(r.top, scrollY);
      const width = r.width * scale, height = r.height * scale;
      const hit = document.elementFromPoint(left + width / 2, top + height / 2);
      if (hit && (hit === el || el.contains(hit))) return { left, top, width, height, zoom: scale };
    }
    return null;`, element);
}

// Clicks like a mouse: scrolls the element into view, finds the viewport point
// where a hit test lands on it (which also proves nothing covers it) and
// presses the pointer there.
export async function mouseClick(driver, element) {
  const rect = await screenRect(driver, element);
  if (!rect) throw new Error(`cannot click ${await element.getTagName()} "${await textOfElement(driver, element)}": it is covered or off screen`);
  const x = Math.round(rect.left + rect.width / 2), y = Math.round(rect.top + rect.height / 2);
  await driver.actions().move({ x, y, origin: 'viewport' }).click().perform();
}

// Mean colour [r, g, b] (0-255) of a region of a PNG file.
export function meanColour(file, { left, top, width, height }) {
  const geometry = `${Math.max(1, Math.round(width))}x${Math.max(1, Math.round(height))}+${Math.round(left)}+${Math.round(top)}`;
  return execFileSync('convert', [file, '-crop', geometry, '+repage', '-scale', '1x1!', '-format',
    '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]', 'info:'], { encoding: 'utf8' })
    .trim().split(' ').map(Number);
}

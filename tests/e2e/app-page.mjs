// The app's page as a player meets it: pilots, sections, texts, clicks in the
// zoomed shell, and screenshots of what is painted.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { By } from 'selenium-webdriver';

import { setOpenerMode, simControl } from './ccp-simulator.mjs';
import { outputDir, waitUntil } from './harness-basics.mjs';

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

// Resolves once the page has produced two frames since the call: the last
// change to the page is then painted.
export const afterPaint = (driver) => driver.executeAsyncScript(
  'const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done()))');

// The window's picture as PNG bytes. Where the web view draws without GL (no
// GPU, as under Xvfb), WebKitGTK answers a WebDriver screenshot only after the
// page's next paint, and an idle page never paints: one transparent pixel is
// changed every frame until the picture has come.
export async function windowPicture(driver) {
  await driver.executeScript(`
    const dot = document.createElement('div');
    dot.id = 'orvella-e2e-paint-keeper';
    dot.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
    document.documentElement.append(dot);
    let odd = false;
    const tick = () => {
      if (!dot.isConnected) return;
      odd = !odd;
      dot.style.background = odd ? 'rgba(0, 0, 0, 0.004)' : 'transparent';
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);`);
  try {
    return Buffer.from(await driver.takeScreenshot(), 'base64');
  } finally {
    await driver.executeScript('document.getElementById("orvella-e2e-paint-keeper")?.remove()');
  }
}

// Saves what the window shows once the last change to the page is painted.
export async function saveScreenshot(driver, name) {
  await afterPaint(driver);
  const png = await windowPicture(driver);
  mkdirSync(`${outputDir}/screenshots`, { recursive: true });
  const file = `${outputDir}/screenshots/${name}.png`;
  writeFileSync(file, png);
  return file;
}

// WebKit's window picture can trail the page on a busy machine (stale fixed
// and sticky layers after a scroll, the page before a reload). Takes the
// screenshot again until `shows(file)` holds, or `timeoutMs` has passed;
// returns the last file either way, for the caller's assertions to judge.
export async function saveScreenshotShowing(driver, name, shows, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const file = await saveScreenshot(driver, name);
    if ((await shows(file)) || Date.now() > deadline) return file;
  }
}

// True when the picture's bottom row or right column is all black: the
// window's picture has not caught up with a new size yet.
function hasBlankEdge(file) {
  const [width, height] = execFileSync('identify', ['-format', '%w %h', file], { encoding: 'utf8' }).split(' ').map(Number);
  const brightest = (geometry) => Number(execFileSync('convert', [file, '-crop', geometry, '+repage', '-format', '%[fx:maxima]', 'info:'],
    { encoding: 'utf8' }));
  return brightest(`${width}x1+0+${height - 1}`) === 0 || brightest(`1x${height}+${width - 1}+0`) === 0;
}

// Resizes the window and waits until the page has seen the new size and the
// window's picture has caught up with it.
export async function setWindowSize(driver, { width, height }) {
  const now = await driver.manage().window().getRect();
  if (now.width === width && now.height === height) return;
  await driver.executeScript(
    'window.__orvellaResized = false; window.addEventListener("resize", () => { window.__orvellaResized = true; }, { once: true })');
  await driver.manage().window().setRect({ width, height });
  await waitUntil(() => driver.executeScript('return window.__orvellaResized'), 'the page to see the new window size');
  await saveScreenshotShowing(driver, 'last-resize', (file) => !hasBlankEdge(file), 5000);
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

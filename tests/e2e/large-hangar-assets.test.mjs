// MY STUFF with the simulator's generated 100,000-row hangar (Orrin Kael): the
// records come in live, the inventory is drawn, searched, opened group by group
// and scrolled while only the lines in view are in the page. Prints the
// figures MY STUFF is held to (open to drawn, keystroke to paint, lines in
// the page with every group open, scroll frame times); timings are not
// asserted here.
// needs: ccp-sim
// time limit: 30 min
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  afterPaint, appForFile, cacheKeysOf, mouseClick, openSection, saveScreenshot, textOf, waitUntil,
} from './app-harness.mjs';

const ORRIN = { id: '90000005', name: 'Orrin Kael' };
const ROWS = 100_000;
const LINE_LIMIT = 200;
const STATIONS = 5;  // the generated hangar's trade-hub stations

const driver = appForFile({
  resetSimulator: true,
  simulatorSettings: { largeHangarRows: ROWS },
  windowSize: { width: 1440, height: 900 },
  signIn: ORRIN,
  // Opening every group of a 100,000-row hangar runs as one script in the page.
  setup: () => driver.manage().setTimeouts({ script: 600_000 }),
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const digits = (text) => (text ?? '').replace(/\D/g, '');
const lineCount = () => driver.executeScript('return document.querySelectorAll(".inventory-line").length');

// Runs an async function body in the page and returns its result.
const inPage = (body, ...args) => driver.executeAsyncScript(`
  const done = arguments[arguments.length - 1];
  (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1)).then(done, (e) => done({ error: String(e && e.stack || e) }));`, ...args);

test('MY STUFF opens Orrin\'s 100,000 records live and draws the inventory', { timeout: 300_000 }, async () => {
  // The pilot's background sync reads all 100 pages first; MY STUFF then opens on them.
  await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).includes(`character:${ORRIN.id}:assets`),
    'the background sync to store the hangar', 180_000);
  const start = Date.now();
  await openSection(driver, 'MY STUFF');
  await waitUntil(async () => digits(await textOf(driver, '[data-testid="asset-records"]')) === String(ROWS)
    && (await lineCount()) > 0, 'the inventory to be drawn', 120_000)
    .catch(async (error) => {
      error.message += ` (records read ${JSON.stringify(await textOf(driver, '[data-testid="asset-records"]'))})`;
      throw error;
    });
  console.log(`# MY STUFF open to inventory drawn (${ROWS.toLocaleString('en-US')} rows): ${Date.now() - start} ms`);
  assert.equal(await textOf(driver, '.page-header .data-badge'), 'LIVE DATA');
  const note = await textOf(driver, '[data-testid="inventory-note"]');
  const [matching, total] = note.split(' matching records')[0].split(' of ').map(digits);
  assert.deepEqual([matching, total], [String(ROWS), String(ROWS)], note);
  assert.ok((await lineCount()) <= LINE_LIMIT);
});

test('a search over 100,000 records narrows the inventory keystroke by keystroke', { timeout: 120_000 }, async () => {
  const field = await driver.findElement(By.css('#assets-search'));
  await mouseClick(driver, field);
  await driver.executeScript(`
    window.__paints = [];
    document.querySelector('#assets-search').addEventListener('input', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__paints.push(performance.now() - start)));
    });`);
  // One key at a time, as a player types, so each paint answers its own key;
  // the station names (which re-sort the groups) and the first drawing settle first.
  const stationsNamed = () => driver.executeScript(
    'return Object.keys(localStorage).filter((key) => key.startsWith("orvella.station-name.v1.")).length');
  await waitUntil(async () => (await stationsNamed()) === STATIONS, 'the station names', 30_000);
  await waitUntil(() => driver.executeScript(`return [...document.querySelectorAll('.inventory-scroll .assets-group-label')]
    .every((label) => !label.innerText.trim().startsWith('STATION #'))`), 'the station names in the inventory');
  await afterPaint(driver);
  const query = 'rorqual';
  for (const [typed, key] of [...query].entries()) {
    await driver.actions().sendKeys(key).perform();
    await waitUntil(async () => (await driver.executeScript('return window.__paints.length')) > typed,
      `the paint after "${query.slice(0, typed + 1)}"`, 60_000);
  }
  const paints = await driver.executeScript('return window.__paints');
  console.log(`# MY STUFF keystroke to paint: median ${median(paints).toFixed(1)} ms, max ${Math.max(...paints).toFixed(1)} ms over ${paints.length} keys`);
  await waitUntil(async () => /matching records across 1 location\b/.test(await textOf(driver, '[data-testid="inventory-note"]') ?? ''),
    'the one Rorqual\'s location');
  assert.deepEqual(await driver.executeScript(
    'return [...document.querySelectorAll(".inventory-scroll .assets-group-label")].map((el) => el.innerText.trim())'), ['Jita']);

  await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await waitUntil(async () => (await textOf(driver, '[data-testid="inventory-note"]'))?.startsWith(
    `${await driver.executeScript('return new Intl.NumberFormat().format(arguments[0])', ROWS)} of`), 'the whole inventory again');
});

test('with every group open the page holds only the lines in view, and scrolling keeps pace', { timeout: 900_000 }, async () => {
  // Opens every group from the bottom up (headers above an opened group keep
  // their place), a screenful at a time, and notes the most lines the page
  // ever held.
  const opened = await inPage(`
    const list = document.querySelector('.inventory-scroll');
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    // The list draws its new lines a moment after a scroll: wait until they cover the view.
    const drawn = async () => {
      for (let tries = 0; tries < 60; tries += 1) {
        const tops = [...list.querySelectorAll('.inventory-line')].map((line) => parseFloat(line.style.top));
        const bottom = Math.min(list.scrollHeight, list.scrollTop + list.clientHeight);
        if (tops.length > 0 && Math.min(...tops) <= list.scrollTop && Math.max(...tops) + 54 >= bottom) return;
        await frame();
      }
      throw new Error('the list did not draw the lines in view at ' + list.scrollTop);
    };
    let opened = 0, mostLines = 0;
    list.scrollTop = list.scrollHeight;
    await frame();
    await drawn();
    for (;;) {
      const closed = [...list.querySelectorAll('.assets-group-toggle[aria-expanded="false"]')];
      if (closed.length > 0) {
        for (const toggle of closed.reverse()) toggle.click();
        opened += closed.length;
      } else if (list.scrollTop === 0) {
        break;
      } else {
        list.scrollTop = Math.max(0, list.scrollTop - list.clientHeight);
      }
      await frame();
      await drawn();
      mostLines = Math.max(mostLines, list.querySelectorAll('.inventory-line').length);
    }
    return { opened, mostLines };`);
  assert.equal(opened.error, undefined, opened.error);
  console.log(`# MY STUFF lines in the page with all ${opened.opened} groups open: at most ${opened.mostLines}`);
  const note = await textOf(driver, '[data-testid="inventory-note"]');
  assert.equal(String(opened.opened), digits(note.split(' across ')[1].split(' location')[0]), note);
  assert.ok(opened.mostLines <= LINE_LIMIT, `${opened.mostLines} lines in the page`);

  // Frame intervals for 3 seconds: first with nothing happening (what this
  // machine's window manages at all), then scrolling from the top at a steady
  // pace, one step per frame.
  const framesOf = (scrollStep) => inPage(`
    const list = document.querySelector('.inventory-scroll');
    list.scrollTop = 0;
    const intervals = [];
    let last = 0;
    await new Promise((resolve) => {
      const end = performance.now() + 3000;
      const step = (now) => {
        if (last) intervals.push(now - last);
        last = now;
        list.scrollTop += args[0];
        if (now < end) requestAnimationFrame(step); else resolve();
      };
      requestAnimationFrame(step);
    });
    return intervals;`, scrollStep);
  const idle = await framesOf(0);
  const frames = await framesOf(160);
  assert.ok(Array.isArray(idle) && Array.isArray(frames), JSON.stringify([idle, frames]));
  console.log(`# MY STUFF scroll frame time: median ${median(frames).toFixed(1)} ms, p95 ${quantile(frames, 0.95).toFixed(1)} ms over ${frames.length} frames`
    + ` (idle frames here: median ${median(idle).toFixed(1)} ms, p95 ${quantile(idle, 0.95).toFixed(1)} ms)`);

  await driver.executeScript('document.querySelector(".inventory-scroll").scrollTop = 0');
  await waitUntil(async () => (await driver.executeScript(
    'return document.querySelector(".inventory-scroll .assets-group-toggle")?.getAttribute("aria-expanded")')) === 'true',
  'the first group at the top');
  await driver.executeScript(`
    document.getElementById('assets-inventory-heading').closest('section').scrollIntoView();
    window.scrollBy(0, -80);`);
  await saveScreenshot(driver, 'my-stuff-large-hangar');
});

// Manual logs in the real window: EXPLORATION with 10,000 stored signatures,
// NOTES with 5,000 notes and WORMHOLES with 2,000 connections. Run through the
// real-app runner (it starts Xvfb, the keyring and WebKitWebDriver; the
// simulator is not needed):
//
//   ORVELLA_E2E_WITH_SIM=0 tests/e2e/run-app-tests.sh build/test ../../bench/local-logs/window.bench.mjs
//
// Prints, for each log: the rail click to the first drawn rows and to the
// moment the drawn rows stop changing; a filter keystroke to the paint after
// it; scroll frame intervals against the idle frame interval of the same run;
// saving an entry to the paint that shows it; a 1 MB unbroken paste into a
// form field and the keystroke after it; and the web process's memory at
// start, after opening, filtering and scrolling, and after leaving the logs.
import { randomUUID } from 'node:crypto';
import { test } from 'node:test';

import { closeTourIfOpen, openSection, sleep, startOnShell } from '../../tests/e2e/app-harness.mjs';
import { memoryText, webProcessMemoryMb } from '../../tests/e2e/app-memory.mjs';

const SIGNATURES = 10_000;
const NOTES = 5_000;
const WORMHOLES = 2_000;
// Time the page gets to settle before its memory is read.
const SETTLE_MS = 15_000;
const DAY_MS = 86_400_000;

const groups = ['UNKNOWN', 'COMBAT', 'WORMHOLE', 'GAS', 'DATA', 'RELIC'];
const systems = ['Brapelille', 'Hek', 'Uedama', 'J123456', 'Amarr', 'Dodixie', 'Rens', 'Tama'];
const now = Date.now();
const signatures = Array.from({ length: SIGNATURES }, (_, index) => ({
  id: randomUUID(), signatureId: `${String.fromCharCode(65 + (index % 26))}QX-${String(index % 1000).padStart(3, '0')}`,
  system: systems[index % systems.length], group: groups[index % 6],
  siteName: index % 3 ? 'Central Guristas Survey Site' : '', scanStrength: `${index % 100}%`,
  notes: index % 2 ? '' : 'Two cans, hackable in a Heron. The second can holds the better loot most nights.',
  bookmarked: index % 2 === 1, loggedAt: new Date(now - (index % 7) * DAY_MS).toISOString(),
}));
const notes = Array.from({ length: NOTES }, (_, index) => ({
  id: randomUUID(), category: 'SYSTEM', title: `Gate camp report ${index}`,
  body: index % 5 === 0
    ? 'Two Tornados on the Sivala gate around downtime.\nTake the long way through Iyen-Oursta when hauling.\nThey log off at 12:00.\nA Sabre joins on weekends.\nWatch local.'
    : 'Two Tornados on the Sivala gate around downtime. Take the long way through Iyen-Oursta when hauling.',
  updatedAt: '12/15/2026, 4:00:00 PM',
}));
const wormholes = Array.from({ length: WORMHOLES }, (_, index) => ({
  id: randomUUID(), origin: systems[index % systems.length], destination: `J${String(100000 + index)}`,
  lifetime: ['Stable', 'End of life', 'Critical'][index % 3], mass: ['Stable', 'Reduced', 'Critical'][index % 3],
  discoveredAt: '12/15/2026, 4:00:00 PM', notes: index % 2 ? '' : 'Static to C3, frigate hole.', bookmarkCreated: index % 2 === 0,
}));

const LOGS = [
  { label: 'EXPLORATION', row: '.signature-row', filter: 'input[type="search"][aria-label="FILTER SIGNATURES"]' },
  { label: 'NOTES', row: '.note-row', filter: 'input[type="search"][aria-label="FILTER NOTES"]' },
  { label: 'WORMHOLES', row: '.wormhole-row', filter: 'input[type="search"][aria-label="FILTER CONNECTIONS"]' },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const ms = (value) => `${Math.round(value)} ms`;

// Runs an async function body (given `args`) in the page and returns its result.
function inPage(driver, body, ...args) {
  return driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const args = Array.from(arguments).slice(0, -1);
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    (async () => { ${body} })().then((value) => done({ value }), (error) => done({ error: String(error) + ' ' + (error && error.stack || '') }));`,
  ...args).then((result) => {
    if (result.error) throw new Error(result.error);
    return result.value;
  });
}

// The click that opens the log (its rail button; WORMHOLES has none and opens
// from EXPLORATION) to the frame after the first rows are drawn, and to the
// frame after the last change of the drawn rows (nothing changed for a second
// and 30 frames after it).
const openTimes = (driver, label, rowCss) => inPage(driver, `
  const [label, rowCss] = args;
  const opener = label === 'WORMHOLES'
    ? [...document.querySelectorAll('button')].find((el) => el.textContent.trim() === 'OPEN WORMHOLE TRACKER')
    : document.querySelector('.icon-rail button[aria-label="' + label + '"]');
  const started = performance.now();
  opener.click();
  let first, lastCount = 0, lastChange, quiet = 0;
  for (;;) {
    await frame();
    const count = document.querySelectorAll(rowCss).length;
    const at = performance.now() - started;
    if (count !== lastCount) {
      lastCount = count;
      lastChange = at;
      quiet = 0;
      if (first === undefined && count > 0) first = at;
    } else if (first !== undefined && (quiet += 1) >= 30 && at - lastChange > 1000) {
      return { first, settled: lastChange, rows: count };
    }
    if (at > 120000) return { first, settled: undefined, rows: count };
  }`, label, rowCss);

// Opens the log from where it is opened: the rail, or EXPLORATION for WORMHOLES.
async function openLog(driver, label, rowCss) {
  if (label === 'WORMHOLES') {
    await openSection(driver, 'EXPLORATION');
    await openTimes(driver, 'EXPLORATION', '.signature-row');
  } else {
    await openSection(driver, 'SETTINGS');
  }
  return openTimes(driver, label, rowCss);
}

// The nearest scrolling box around the log's rows (the page itself when the list has none).
const SCROLLER = `
  const scrollerOf = (rowCss) => {
    for (let node = document.querySelector(rowCss)?.parentElement; node; node = node.parentElement) {
      const overflow = getComputedStyle(node).overflowY;
      if ((overflow === 'auto' || overflow === 'scroll') && node.scrollHeight > node.clientHeight) return node;
    }
    return document.scrollingElement;
  };`;

// Frame intervals for 3 seconds while the list scrolls by `step` pixels per frame (0: idle).
const frameIntervals = (driver, rowCss, step) => inPage(driver, `${SCROLLER}
  const scroller = scrollerOf(args[0]);
  scroller.scrollTop = 0;
  await frame();
  const intervals = [];
  let last = 0;
  await new Promise((resolve) => {
    const end = performance.now() + 3000;
    const tick = (now) => {
      if (last) intervals.push(now - last);
      last = now;
      scroller.scrollTop += args[1];
      if (now < end) requestAnimationFrame(tick); else resolve();
    };
    requestAnimationFrame(tick);
  });
  scroller.scrollTop = 0;
  return { intervals, rows: document.querySelectorAll(args[0]).length };`, rowCss, step);

// Real keystrokes into the filter field, one at a time, each timed from its
// input event to the paint after it.
async function filterKeystrokes(driver, filterCss, query) {
  const present = await driver.executeScript(`
    const field = document.querySelector(arguments[0]);
    if (!field) return false;
    field.focus();
    window.__paints = [];
    field.addEventListener('input', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__paints.push(performance.now() - start)));
    });
    return true;`, filterCss);
  if (!present) return undefined;
  const keys = [...query, '\uE003', '\uE003', '\uE003'];
  for (const [index, key] of keys.entries()) {
    await driver.actions().sendKeys(key).perform();
    const deadline = Date.now() + 10_000;
    while ((await driver.executeScript('return window.__paints.length')) <= index && Date.now() < deadline) await sleep(20);
  }
  const paints = await driver.executeScript('return window.__paints');
  await driver.executeScript(`
    const field = document.querySelector(arguments[0]);
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '');
    field.dispatchEvent(new Event('input', { bubbles: true }));`, filterCss);
  return paints;
}

// Types into a labelled form field with real keystrokes.
async function typeInto(driver, label, text) {
  await driver.executeScript(`
    const label = [...document.querySelectorAll('label')].find((el) => el.querySelector('span')?.textContent.trim() === arguments[0]);
    label.querySelector('input, textarea').focus();`, label);
  await driver.actions().sendKeys(text).perform();
}

// The save button's click to the paint after the list heading changed.
const saveTime = (driver, button, heading) => inPage(driver, `
  const [buttonText, headingCss] = args;
  const before = document.querySelector(headingCss).textContent;
  const button = [...document.querySelectorAll('button')].find((el) => el.textContent.trim() === buttonText);
  const started = performance.now();
  button.click();
  for (let tries = 0; document.querySelector(headingCss).textContent === before; tries += 1) {
    if (tries > 600) return { refused: document.querySelector('[role="alert"]')?.textContent ?? 'no change' };
    await frame();
  }
  await painted();
  return { ms: performance.now() - started };`, button, heading);

// 1 MB without a break inserted into a form field as a paste inserts it, timed
// to the paint after it; then one real keystroke in the same field, timed the same way.
async function bigPaste(driver, label) {
  const pasted = await inPage(driver, `
    const label = [...document.querySelectorAll('label')].find((el) => el.querySelector('span')?.textContent.trim() === args[0]);
    const field = label ? label.querySelector('input, textarea') : document.querySelector('textarea.share-paste');
    field.focus();
    const started = performance.now();
    document.execCommand('insertText', false, 'x'.repeat(1 << 20));
    const handled = performance.now() - started;
    await painted();
    window.__paints = [];
    field.addEventListener('input', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__paints.push(performance.now() - start)));
    });
    return { handled, painted: performance.now() - started, length: field.value.length };`, label);
  await driver.actions().sendKeys('y').perform();
  const deadline = Date.now() + 60_000;
  while ((await driver.executeScript('return window.__paints.length')) < 1 && Date.now() < deadline) await sleep(20);
  const [keystroke] = await driver.executeScript('return window.__paints');
  return { ...pasted, keystroke };
}

test('manual logs in the real window', { timeout: 1_800_000 }, async (t) => {
  const lines = [];
  const print = (line) => {
    lines.push(line);
    t.diagnostic(line);
  };
  const driver = await startOnShell();
  try {
    await driver.manage().window().setRect({ width: 1440, height: 900 });
    await driver.manage().setTimeouts({ script: 180_000 });
    await closeTourIfOpen(driver);
    await driver.executeScript(`localStorage.setItem('orvella.signatures.v1', arguments[0]);
      localStorage.setItem('orvella.notes.v1', arguments[1]);
      localStorage.setItem('orvella.wormholes.v1', arguments[2]);`,
    JSON.stringify(signatures), JSON.stringify(notes), JSON.stringify(wormholes));
    await sleep(SETTLE_MS);
    const atStart = webProcessMemoryMb();
    print(`stored: ${SIGNATURES.toLocaleString('en-US')} signatures, ${NOTES.toLocaleString('en-US')} notes, ${WORMHOLES.toLocaleString('en-US')} wormholes`);

    for (const { label, row } of LOGS) {
      for (const visit of ['first visit', 'second visit']) {
        const { first, settled, rows } = await openLog(driver, label, row);
        print(`${label} ${visit}: first rows ${ms(first)}, drawn rows settled ${settled === undefined ? 'NEVER (2 min)' : ms(settled)} (${rows} rows in the page)`);
      }
    }

    for (const { label, row, filter } of LOGS) {
      await openLog(driver, label, row);
      const paints = await filterKeystrokes(driver, filter, 'guristas hek'.slice(0, label === 'WORMHOLES' ? 4 : 12));
      if (paints === undefined) print(`${label} filter: none`);
      else print(`${label} filter keystroke to paint: median ${ms(median(paints))}, p95 ${ms(quantile(paints, 0.95))}, max ${ms(Math.max(...paints))} over ${paints.length} keys`);
      const idle = await frameIntervals(driver, row, 0);
      const scrolled = await frameIntervals(driver, row, 160);
      const ratio = median(scrolled.intervals) / median(idle.intervals);
      print(`${label} scroll frames: median ${median(scrolled.intervals).toFixed(1)} ms, p95 ${quantile(scrolled.intervals, 0.95).toFixed(1)} ms`
        + ` against idle median ${median(idle.intervals).toFixed(1)} ms: ${ratio.toFixed(2)} x idle (${scrolled.rows} rows in the page)`);
    }
    const afterUse = webProcessMemoryMb();

    // Saving, with the full logs on screen.
    await openLog(driver, 'NOTES', '.note-row');
    const noteSaves = [];
    for (let index = 0; index < 3; index += 1) {
      await typeInto(driver, 'TITLE', `Bench note ${index}`);
      await typeInto(driver, 'NOTE', 'Quiet tonight.');
      const saved = await saveTime(driver, 'SAVE NOTE', '#note-list-heading');
      noteSaves.push(saved.ms === undefined ? `refused (${saved.refused})` : ms(saved.ms));
    }
    print(`NOTES save to paint: ${noteSaves.join(', ')}`);
    await openLog(driver, 'EXPLORATION', '.signature-row');
    const signatureSaves = [];
    for (let index = 0; index < 3; index += 1) {
      await typeInto(driver, 'SIGNATURE ID', `BEN-${index}00`);
      const saved = await saveTime(driver, 'SAVE SIGNATURE', '#signature-log-heading');
      signatureSaves.push(saved.ms === undefined ? `refused (${saved.refused})` : ms(saved.ms));
    }
    print(`EXPLORATION save to paint: ${signatureSaves.join(', ')}`);

    // 1 MB without a break, pasted into the share area and into a note.
    const share = await bigPaste(driver, 'SHARE BLOCK');
    print(`EXPLORATION 1 MB paste into the share area: handled ${ms(share.handled)}, painted ${ms(share.painted)}; the next keystroke painted after ${ms(share.keystroke)}`);
    await openLog(driver, 'NOTES', '.note-row');
    await typeInto(driver, 'TITLE', 'Long paste');
    const note = await bigPaste(driver, 'NOTE');
    print(`NOTES 1 MB paste into NOTE: handled ${ms(note.handled)}, painted ${ms(note.painted)}; the next keystroke painted after ${ms(note.keystroke)}`);
    const bigSave = await saveTime(driver, 'SAVE NOTE', '#note-list-heading');
    print(`NOTES saving the 1 MB note: ${bigSave.ms === undefined ? `refused: ${bigSave.refused}` : ms(bigSave.ms)}`);

    await openSection(driver, 'SETTINGS');
    await sleep(SETTLE_MS);
    const afterLeaving = webProcessMemoryMb();
    print(`web process at start: ${memoryText(atStart)}`);
    print(`web process after opening, filtering and scrolling the logs: ${memoryText(afterUse)}`);
    print(`web process ${SETTLE_MS / 1000} s after leaving the logs: ${memoryText(afterLeaving)}`);
  } finally {
    await driver.quit();
  }
  console.log(lines.join('\n'));
});

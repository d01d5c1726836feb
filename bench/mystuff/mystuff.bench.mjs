// MY STUFF in the real app with the simulator's 120,000-row pilot (Orrin
// Kael). Run through the real-app runner (Xvfb, keyring, simulator, WebDriver):
//
//   tests/e2e/run-app-tests.sh build/test ../../bench/mystuff/mystuff.bench.mjs
//
// Prints, with the hangar already stored by the app's own sync:
// - opening MY STUFF to its first drawn rows (first time and twice more);
// - a keystroke in the inventory search to its paint (median and p95);
// - the frame interval while the inventory scrolls, against the idle frame
//   interval of the same run and against a frame that only repaints a 4 px box;
// - opening the largest fleet group to its paint;
// - the web process's resident memory before, after opening, searching,
//   opening a group and scrolling, and after leaving MY STUFF;
// - the machine's load average while it ran (the CPU is shared: read ratios).
// Targets: open < 1 s, keystroke median < 50 ms and p95 < 100 ms, scroll frame
// ≤ 1.5 × idle frame, largest group < 100 ms, web process < 450 MB after the
// work and after leaving. Nothing is asserted.
// needs: ccp-sim
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { test } from 'node:test';

import {
  appPids, cacheKeysOf, closeTourIfOpen, mouseClick, openSection, signIn, simControl, sleep, startOnShell, waitUntil,
} from '../../tests/e2e/app-harness.mjs';

const ORRIN = { id: '90000005', name: 'Orrin Kael' };
const ROWS = 120_000;
const SETTLE_MS = 15_000;
const QUERIES = ['rorqual', 'tritanium'];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const ms = (value) => `${value.toFixed(1)} ms`;

// Resident memory of the app's web processes: all of it, and the process's own (anonymous) part.
function webProcessMemoryMb() {
  const app = new Set(appPids().map(String));
  let rss = 0;
  let own = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const name = /^Name:\s*(.*)$/m.exec(status)?.[1] ?? '';
      const parent = /^PPid:\s*(\d+)$/m.exec(status)?.[1];
      if (!name.startsWith('WebKitWebProces') || !app.has(parent)) continue;
      rss += Number(/^VmRSS:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
      own += Number(/^RssAnon:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
    } catch { /* ended meanwhile */ }
  }
  return `${Math.round(rss / 1024)} MB resident (${Math.round(own / 1024)} MB its own)`;
}

// Runs an async function body in the page (`args` holds the arguments).
function inPage(driver, body, args = {}) {
  return driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const args = arguments[0];
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    (async () => { ${body} })().then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
  args).then((result) => {
    if (result.error) throw new Error(result.error);
    return result.value;
  });
}

// Clicks MY STUFF in the rail and waits in the page for the first drawn
// inventory or fleet rows; the time runs from the click to the paint that shows them.
const openMyStuff = (driver) => inPage(driver, `
  const start = performance.now();
  document.querySelector('.icon-rail button[aria-label="MY STUFF"]').click();
  for (;;) {
    await frame();
    if (document.querySelector('.inventory-scroll [role="listitem"], .assets-fleet [role="listitem"], .assets-fleet .assets-group-toggle')) break;
    if (performance.now() - start > 120000) throw new Error('MY STUFF drew nothing in two minutes');
  }
  await painted();
  return performance.now() - start;`);

test('MY STUFF figures with 120,000 asset rows', { timeout: 1_500_000 }, async (t) => {
  const lines = [];
  const print = (line) => {
    lines.push(line);
    t.diagnostic(line);
  };
  const loads = [];
  const noteLoad = () => loads.push(loadavg()[0]);
  await simControl('POST', '/reset');
  await simControl('POST', '/settings', { largeHangarRows: ROWS });
  const driver = await startOnShell();
  try {
    await driver.manage().window().setRect({ width: 1440, height: 900 });
    await driver.manage().setTimeouts({ script: 600_000 });
    await closeTourIfOpen(driver);
    await signIn(driver, ORRIN);
    await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).includes(`character:${ORRIN.id}:assets`),
      'the stored hangar', 240_000);
    await openSection(driver, 'COMMAND');
    await sleep(SETTLE_MS);
    noteLoad();
    print(`web process before MY STUFF: ${webProcessMemoryMb()}`);

    const opens = [];
    for (let run = 0; run < 3; run += 1) {
      opens.push(await openMyStuff(driver));
      noteLoad();
      await sleep(3000);
      if (run < 2) {
        await openSection(driver, 'COMMAND');
        await sleep(3000);
      }
    }
    print(`open MY STUFF to first drawn rows: ${opens.map(ms).join(', ')} (first, then again)`);
    await waitUntil(async () => driver.executeScript('return Boolean(document.querySelector("#assets-search"))'), 'the search field');
    print(`inventory search on the first screen: ${await driver.executeScript(`
      const field = document.querySelector('#assets-search');
      field.scrollIntoView({ block: 'nearest' });
      return document.scrollingElement.scrollTop === 0 && document.querySelector('.workspace-scroll, main')?.scrollTop === 0 ? 'yes' : 'no (scrolled to reach it)';`)}`);

    // Keystrokes, one at a time as a player types, each paint answering its own key.
    const field = await driver.executeScript('return document.querySelector("#assets-search")');
    await mouseClick(driver, field);
    await driver.executeScript(`
      window.__paints = [];
      document.querySelector('#assets-search').addEventListener('input', (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => setTimeout(() => window.__paints.push(performance.now() - start)));
      });`);
    let keys = 0;
    for (const query of QUERIES) {
      for (const key of query) {
        await driver.actions().sendKeys(key).perform();
        keys += 1;
        await sleep(400);
      }
      await waitUntil(async () => (await driver.executeScript('return window.__paints.length')) >= keys, 'every key painted', 120_000);
      await driver.executeScript(`
        const field = document.querySelector('#assets-search');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '');
        field.dispatchEvent(new Event('input', { bubbles: true }));`);
      keys += 1;
      await sleep(3000);
    }
    noteLoad();
    const paints = await driver.executeScript('return window.__paints');
    const typed = paints.filter((_, index) => index !== QUERIES[0].length && index !== paints.length - 1);
    print(`keystroke to paint: median ${ms(median(typed))}, p95 ${ms(quantile(typed, 0.95))}, max ${ms(Math.max(...typed))} over ${typed.length} keys ("${QUERIES.join('", "')}")`);

    // The largest fleet group, opened: the fleet list is opened first where it starts folded.
    const group = await inPage(driver, `
      document.querySelector('[data-testid="fleet-toggle"][aria-expanded="false"]')?.click();
      await painted();
      const toggles = [...document.querySelectorAll('.assets-fleet button[aria-expanded="false"]')]
        .filter((button) => button.dataset.testid !== 'fleet-toggle');
      const count = (button) => Number((button.innerText.match(/([\\d,]+)\\s*HULLS?/) || [0, '0'])[1].replace(/,/g, ''));
      let largest = toggles[0];
      for (const button of toggles) if (count(button) > count(largest)) largest = button;
      if (!largest) throw new Error('no fleet group to open');
      const start = performance.now();
      largest.click();
      await painted();
      return { hulls: count(largest), time: performance.now() - start, elements: document.querySelectorAll('*').length };`);
    print(`open the largest fleet group (${group.hulls.toLocaleString('en-US')} hulls) to its paint: ${ms(group.time)}; elements in the page then: ${group.elements.toLocaleString('en-US')}`);
    noteLoad();

    // Every inventory group open, then the frame interval idle and while scrolling.
    await inPage(driver, `
      const list = document.querySelector('.inventory-scroll');
      for (let pass = 0; pass < 400; pass += 1) {
        const closed = [...list.querySelectorAll('button[aria-expanded="false"]')];
        if (closed.length === 0 && list.scrollTop + list.clientHeight >= list.scrollHeight - 1) break;
        for (const toggle of closed) toggle.click();
        await frame();
        if (closed.length === 0) list.scrollTop += list.clientHeight;
        await frame();
      }
      list.scrollTop = 0;
      await painted();`);
    // Frame intervals over 3 s from the top of the list, running `each` (page
    // code that sees `list`, a 4 px `box` and `args`) in every frame.
    const framesOf = (each, args = {}) => inPage(driver, `
      const list = document.querySelector('.inventory-scroll');
      list.scrollTop = 0;
      const box = document.createElement('div');
      box.style.cssText = 'position: fixed; left: 0; top: 0; width: 4px; height: 4px; background: #000';
      document.body.append(box);
      const intervals = [];
      let last = 0;
      await new Promise((resolve) => {
        const end = performance.now() + 3000;
        const step = (now) => {
          if (last) intervals.push(now - last);
          last = now;
          ${each}
          if (now < end) requestAnimationFrame(step); else resolve();
        };
        requestAnimationFrame(step);
      });
      box.remove();
      return { intervals, height: list.scrollHeight, drawn: list.querySelectorAll('[role="listitem"]').length };`, args);
    const idle = await framesOf('');
    const scrolled = await framesOf('list.scrollTop += args.stepPx;', { stepPx: 160 });
    // The web view paces frames that paint anything at its painting rate, which
    // can be slower than idle frames: a frame where only the 4 px box repaints
    // shows that rate, the least any scrolling frame can take.
    const repainted = await framesOf("box.style.background = intervals.length % 2 ? '#fff' : '#000';");
    noteLoad();
    const idleMedian = median(idle.intervals);
    const scrollMedian = median(scrolled.intervals);
    const repaintMedian = median(repainted.intervals);
    print(`scroll frame: median ${ms(scrollMedian)}, p95 ${ms(quantile(scrolled.intervals, 0.95))}; idle frame median ${ms(idleMedian)}; ratio ${(scrollMedian / idleMedian).toFixed(2)} (list ${scrolled.height.toLocaleString('en-US')} px tall, ${scrolled.drawn} lines drawn)`);
    print(`frame that only repaints a 4 px box: median ${ms(repaintMedian)}; scroll frame against it: ${(scrollMedian / repaintMedian).toFixed(2)}`);
    print(`page height with MY STUFF open: ${(await driver.executeScript('return Math.max(...[...document.querySelectorAll("*")].map((el) => el.scrollHeight))')).toLocaleString('en-US')} px`);

    await sleep(5000);
    print(`web process after opening, searching, opening a group and scrolling: ${webProcessMemoryMb()}`);
    await openSection(driver, 'COMMAND');
    await sleep(SETTLE_MS);
    noteLoad();
    print(`web process ${SETTLE_MS / 1000} s after leaving MY STUFF: ${webProcessMemoryMb()}`);
    print(`load average (1 min) during the run: ${loads.map((load) => load.toFixed(2)).join(', ')}`);
  } finally {
    await driver.quit();
  }
  console.log(lines.join('\n'));
});

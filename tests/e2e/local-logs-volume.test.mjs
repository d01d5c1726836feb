// Large manual logs in the real window: EXPLORATION with 10,000 stored
// signatures and NOTES with 5,000 notes. Only the rows in view are in the
// page, and the last row is reached by scrolling the list. Prints the time
// from the rail click to the drawn list (goal: at most 300 ms); asserts only
// what is shown (bench/local-logs/window.bench.mjs measures the rest).
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { test } from 'node:test';

import { appForFile, openSection, textOf } from './app-harness.mjs';

const groups = ['UNKNOWN', 'COMBAT', 'WORMHOLE', 'GAS', 'DATA', 'RELIC'];
const signatures = Array.from({ length: 10000 }, (_, index) => ({
  id: randomUUID(), signatureId: `SIG-${String(index).padStart(5, '0')}`, system: 'Brapelille', group: groups[index % 6],
  siteName: index % 3 ? 'Central Guristas Survey Site' : '', scanStrength: `${index % 100}%`,
  notes: index % 2 ? '' : 'Two cans.', bookmarked: index % 2 === 1,
}));
const notes = Array.from({ length: 5000 }, (_, index) => ({
  id: randomUUID(), category: 'SYSTEM', title: `Gate camp ${index}`,
  body: 'Two Tornados on the Sivala gate around downtime.', updatedAt: '12/15/2026, 4:00:00 PM',
}));

const driver = appForFile();

// The most rows a windowed log may hold in the page: a few screens.
const ROW_LIMIT = 60;

// Clicks the rail button from the page; resolves with the time to the frame
// after the first rows are drawn and the rows then in the page.
const timeToDrawnList = (label, rowCss) => driver.executeAsyncScript(`
  const [label, rowCss, done] = arguments;
  const started = performance.now();
  document.querySelector('.icon-rail button[aria-label="' + label + '"]').click();
  const poll = () => {
    if (document.querySelectorAll(rowCss).length > 0) {
      requestAnimationFrame(() => requestAnimationFrame(() => done({ first: performance.now() - started, drawn: document.querySelectorAll(rowCss).length })));
    } else requestAnimationFrame(poll);
  };
  poll();`, label, rowCss);

// Scrolls the log's own list to its end and answers the last row's title once drawn.
const lastRowTitle = (rowCss) => driver.executeAsyncScript(`
  const [rowCss, done] = arguments;
  const list = document.querySelector(rowCss).closest('.windowed-scroll');
  let tries = 0;
  const settle = () => {
    list.scrollTop = list.scrollHeight;
    const rows = document.querySelectorAll(rowCss);
    const last = rows[rows.length - 1];
    if (tries++ > 20) done({ title: last.querySelector('h3').textContent, rows: rows.length });
    else requestAnimationFrame(settle);
  };
  settle();`, rowCss);

test('EXPLORATION with 10,000 signatures and NOTES with 5,000 notes', async () => {
  await driver.executeScript(`localStorage.setItem('orvella.signatures.v1', arguments[0]);
    localStorage.setItem('orvella.notes.v1', arguments[1]);`, JSON.stringify(signatures), JSON.stringify(notes));
  const figures = [];
  const grouped = (value) => driver.executeScript('return arguments[0].toLocaleString()', value);
  for (const [label, rowCss, heading, expected, lastTitle] of [
    ['EXPLORATION', '.signature-row', '#signature-log-heading', `${await grouped(10000)} signatures`, 'SIG-09999 · Unresolved signature'],
    ['NOTES', '.note-row', '#note-list-heading', `${await grouped(5000)} notes`, 'Gate camp 4999'],
  ]) {
    for (const visit of ['first visit (loads the piece)', 'second visit']) {
      await openSection(driver, 'SETTINGS');
      const { first, drawn } = await timeToDrawnList(label, rowCss);
      assert.equal(await textOf(driver, heading), expected);
      assert.ok(drawn <= ROW_LIMIT, `${drawn} rows in the page`);
      figures.push(`${label} ${expected}, ${visit}: ${Math.round(first)} ms to the drawn list (goal: at most 300 ms), ${drawn} rows in the page`);
    }
    const last = await lastRowTitle(rowCss);
    assert.equal(last.title, lastTitle);
    assert.ok(last.rows <= ROW_LIMIT, `${last.rows} rows in the page at the end of the list`);
  }
  for (const line of figures) console.log(line);
});

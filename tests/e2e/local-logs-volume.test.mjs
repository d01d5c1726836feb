// Large manual logs in the real window: EXPLORATION with 10,000 stored
// signatures and NOTES with 5,000 notes. Prints the time from the rail click
// to the drawn list (goal: at most 300 ms); asserts only what is shown.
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

// Clicks the rail button from the page; resolves with the times to the frame
// after the first rows are drawn and to the frame after every row is in place
// (long lists fill in after their first screenfuls).
const timeToDrawnList = (label, rowCss, rows) => driver.executeAsyncScript(`
  const [label, rowCss, rows, done] = arguments;
  const started = performance.now();
  let firstDrawn;
  document.querySelector('.icon-rail button[aria-label="' + label + '"]').click();
  const afterPaint = (then) => requestAnimationFrame(() => requestAnimationFrame(() => then(performance.now() - started)));
  const poll = () => {
    const drawn = document.querySelectorAll(rowCss).length;
    if (firstDrawn === undefined && drawn > 0) afterPaint((ms) => { firstDrawn = ms; poll(); });
    else if (drawn === rows) afterPaint((all) => done({ first: firstDrawn, all }));
    else requestAnimationFrame(poll);
  };
  poll();`, label, rowCss, rows);

test('EXPLORATION with 10,000 signatures and NOTES with 5,000 notes', async () => {
  await driver.executeScript(`localStorage.setItem('orvella.signatures.v1', arguments[0]);
    localStorage.setItem('orvella.notes.v1', arguments[1]);`, JSON.stringify(signatures), JSON.stringify(notes));
  const figures = [];
  const grouped = (value) => driver.executeScript('return arguments[0].toLocaleString()', value);
  for (const [label, rowCss, heading, rows, expected] of [
    ['EXPLORATION', '.signature-row', '#signature-log-heading', 10000, `${await grouped(10000)} signatures`],
    ['NOTES', '.note-row', '#note-list-heading', 5000, `${await grouped(5000)} notes`],
  ]) {
    for (const visit of ['first visit (loads the piece)', 'second visit']) {
      await openSection(driver, 'SETTINGS');
      const { first, all } = await timeToDrawnList(label, rowCss, rows);
      assert.equal(await textOf(driver, heading), expected);
      figures.push(`${label} ${expected}, ${visit}: ${Math.round(first)} ms to the drawn list (goal: at most 300 ms), ` +
        `${Math.round(all)} ms until every row is in place`);
    }
  }
  for (const line of figures) console.log(line);
});

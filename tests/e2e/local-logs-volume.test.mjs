// Large manual logs in the real window: EXPLORATION with 10,000 stored
// signatures and NOTES with 5,000 notes. Prints the time from the rail click
// to the drawn list (goal: at most 300 ms); asserts only what is shown.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { test } from 'node:test';

import { closeTourIfOpen, openSection, startOnShell, textOf } from './app-harness.mjs';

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

// Clicks the rail button from the page and resolves after the frame that
// follows the first drawn row of the list.
const timeToDrawnList = (driver, label, rowCss) => driver.executeAsyncScript(`
  const [label, rowCss, done] = arguments;
  const started = performance.now();
  document.querySelector('.icon-rail button[aria-label="' + label + '"]').click();
  const poll = () => {
    if (document.querySelector(rowCss)) requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - started)));
    else requestAnimationFrame(poll);
  };
  poll();`, label, rowCss);

test('EXPLORATION with 10,000 signatures and NOTES with 5,000 notes', async () => {
  const driver = await startOnShell();
  try {
    await closeTourIfOpen(driver);
    await driver.executeScript(`localStorage.setItem('orvella.signatures.v1', arguments[0]);
      localStorage.setItem('orvella.notes.v1', arguments[1]);`, JSON.stringify(signatures), JSON.stringify(notes));
    const figures = [];
    const grouped = (value) => driver.executeScript('return arguments[0].toLocaleString()', value);
    for (const [label, rowCss, heading, expected] of [
      ['EXPLORATION', '.signature-row', '#signature-log-heading', `${await grouped(10000)} signatures`],
      ['NOTES', '.note-row', '#note-list-heading', `${await grouped(5000)} notes`],
    ]) {
      for (const visit of ['first visit (loads the piece)', 'second visit']) {
        await openSection(driver, 'SETTINGS');
        const ms = await timeToDrawnList(driver, label, rowCss);
        assert.equal(await textOf(driver, heading), expected);
        figures.push(`${label} ${expected}, ${visit}: ${Math.round(ms)} ms to the drawn list (goal: at most 300 ms)`);
      }
    }
    for (const line of figures) console.log(line);
  } finally {
    await driver.quit();
  }
});

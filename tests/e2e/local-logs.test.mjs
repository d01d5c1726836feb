// NOTES, EXPLORATION and WORMHOLES in the real window: records typed through
// the forms survive a restart, the share block goes through the X clipboard,
// a hostile block never breaks the log, and WORMHOLES opens without a rail
// button.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appPids, buttonNamed, closeTourIfOpen, mouseClick, openSection, saveScreenshot as saveScreenshotNow, startOnShell, textOf,
  waitUntil,
} from './app-harness.mjs';

// The window's picture can lag the page by a frame: wait until the last change is painted.
async function screenshotAfterPaint(driver, name) {
  await driver.executeAsyncScript('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 250)))');
  return saveScreenshotNow(driver, name);
}

const SIGNATURES_KEY = 'orvella.signatures.v1';
const NOTES_KEY = 'orvella.notes.v1';

const fieldNamed = (driver, label) => driver.findElement(
  By.xpath(`//label[./span[starts-with(normalize-space(.), "${label}")]]/*[self::input or self::textarea or self::select]`));

async function typeInto(driver, element, text) {
  await mouseClick(driver, element);
  await driver.actions().sendKeys(text).perform();
}

const stored = (driver, key) => driver.executeScript('return JSON.parse(localStorage.getItem(arguments[0]))', key);
const rowTitles = (driver, css) =>
  driver.executeScript('return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent.trim())', css);
const readClipboard = () => execFileSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8', timeout: 5000 });

// Opens a section and waits for its workspace piece to load (a placeholder stands in meanwhile).
async function openLog(driver, label, readyCss) {
  await openSection(driver, label);
  await waitUntil(async () => (await driver.findElements(By.css(readyCss))).length > 0, `${label} to load`);
}

async function restart(driver) {
  await driver.quit();
  await waitUntil(() => appPids().length === 0, 'the first run to end');
  const next = await startOnShell({ keepProfile: true });
  await closeTourIfOpen(next);
  return next;
}

test('a note is kept first with its time text after a restart', async () => {
  let driver = await startOnShell();
  try {
    await closeTourIfOpen(driver);
    await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', NOTES_KEY,
      JSON.stringify([{ id: 'older', category: 'SYSTEM', title: 'Hek market', body: 'Cheap ammo.', updatedAt: '12/1/2026, 9:00:00 PM' }]));
    await openLog(driver, 'NOTES', '.notes-workspace');
    await typeInto(driver, await fieldNamed(driver, 'TITLE'), 'Uedama gate camp');
    await typeInto(driver, await fieldNamed(driver, 'NOTE'), 'Two Tornados on the Sivala gate.\nTake the long way.');
    await mouseClick(driver, await buttonNamed(driver, 'SAVE NOTE'));
    await waitUntil(async () => (await textOf(driver, '#note-list-heading')) === '2 notes', 'the list to count two notes');
    const [saved] = await stored(driver, NOTES_KEY);
    assert.equal(saved.title, 'Uedama gate camp');
    assert.equal(saved.category, 'GENERAL');
    assert.equal(await driver.executeScript('return arguments[0].value', await fieldNamed(driver, 'TITLE')), '');
    await screenshotAfterPaint(driver, 'notes');

    driver = await restart(driver);
    await openLog(driver, 'NOTES', '.notes-workspace');
    const notes = await driver.executeScript(`return [...document.querySelectorAll('.note-row')].map((row) => [
      row.querySelector('h3').textContent.trim(), row.querySelector('.log-meta').textContent.trim()])`);
    assert.deepEqual(notes, [
      ['Uedama gate camp', `UPDATED ${saved.updatedAt}`],
      ['Hek market', 'UPDATED 12/1/2026, 9:00:00 PM'],
    ]);
  } finally {
    await driver.quit();
  }
});

const sharedEntry = (signatureId, group, fields = {}) => ({
  id: `theirs-${signatureId}`, signatureId, system: 'Hek', group, siteName: '', scanStrength: '', notes: '', bookmarked: false, ...fields,
});

test('signatures: upper-cased IDs, the share block through the clipboard, a hostile import, WORMHOLES', async () => {
  let driver = await startOnShell();
  try {
    await closeTourIfOpen(driver);
    await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', SIGNATURES_KEY,
      JSON.stringify([sharedEntry('SEED-01', 'DATA', { id: 'seed-sig' }), sharedEntry('OLD-001', 'GAS', { id: 'mine-1' })]));
    await openLog(driver, 'EXPLORATION', '.exploration-workspace');
    assert.deepEqual((await stored(driver, SIGNATURES_KEY)).map((record) => record.id), ['mine-1'], 'the seed record is gone at once');

    await typeInto(driver, await fieldNamed(driver, 'SIGNATURE ID'), 'abc-123');
    await typeInto(driver, await fieldNamed(driver, 'SCAN STRENGTH'), '72%');
    await mouseClick(driver, await buttonNamed(driver, 'SAVE SIGNATURE'));
    await waitUntil(async () => (await textOf(driver, '#signature-log-heading')) === '2 signatures', 'the signature in the log');
    assert.equal((await stored(driver, SIGNATURES_KEY))[0].signatureId, 'ABC-123');
    assert.deepEqual(await rowTitles(driver, '.signature-row h3'), ['ABC-123 · Unresolved signature', 'OLD-001 · Unresolved signature']);

    // A real click may write the clipboard; the same button clicked by a script may not.
    const copy = await buttonNamed(driver, 'COPY SHARE BLOCK');
    await mouseClick(driver, copy);
    await waitUntil(async () => (await textOf(driver, '.log-notice')) === '2 signatures copied for sharing.', 'the copy message');
    const block = JSON.parse(readClipboard());
    assert.equal(block.format, 'orvella-signatures-v1');
    assert.deepEqual(block.signatures.map((record) => record.signatureId), ['ABC-123', 'OLD-001']);
    await driver.executeScript('arguments[0].click()', copy);
    await waitUntil(async () => (await textOf(driver, '.log-notice')) === 'Clipboard access failed. Focus ORVELLA and try again.',
      'the clipboard refusal');

    const pasted = JSON.stringify({
      format: 'orvella-signatures-v1',
      exportedAt: '2026-12-15T10:00:00.000Z',
      signatures: [sharedEntry('NEW-001', 'RELIC', { siteName: 'Forgotten Ruins' }), sharedEntry('NEW-002', 'MINING'),
        sharedEntry('NEW-003', 'WORMHOLE', { siteName: {} })],
    });
    await typeInto(driver, await driver.findElement(By.css('textarea.share-paste')), pasted);
    await mouseClick(driver, await buttonNamed(driver, 'IMPORT SHARED LOG'));
    await waitUntil(async () => (await textOf(driver, '.log-notice')) === '2 shared signatures imported as MANUAL data.',
      'the import message');
    assert.deepEqual(await rowTitles(driver, '.signature-row h3'), [
      'NEW-001 · Forgotten Ruins', 'NEW-003 · Unresolved signature', 'ABC-123 · Unresolved signature', 'OLD-001 · Unresolved signature',
    ]);
    await screenshotAfterPaint(driver, 'exploration');

    driver = await restart(driver);
    await openLog(driver, 'EXPLORATION', '.exploration-workspace');
    assert.equal(await textOf(driver, '#signature-log-heading'), '4 signatures');

    await mouseClick(driver, await buttonNamed(driver, 'OPEN WORMHOLE TRACKER'));
    await waitUntil(async () => (await driver.findElements(By.css('.wormholes-workspace'))).length === 1, 'WORMHOLES to open');
    assert.equal((await driver.findElements(By.css('.icon-rail button.active'))).length, 0, 'no rail button is active');
    await typeInto(driver, await fieldNamed(driver, 'DESTINATION'), 'J123456');
    await typeInto(driver, await fieldNamed(driver, 'NOTES'), 'Static to C3, frigate hole.');
    await mouseClick(driver, await driver.findElement(By.xpath('//label[normalize-space(.)="BOOKMARK CREATED"]/input')));
    await mouseClick(driver, await buttonNamed(driver, 'SAVE CONNECTION'));
    await waitUntil(async () => (await textOf(driver, '#connection-list-heading')) === '1 wormhole', 'the connection in the list');
    assert.deepEqual(await rowTitles(driver, '.wormhole-row h3'), ['Brapelille → J123456']);
    assert.equal((await stored(driver, 'orvella.wormholes.v1'))[0].bookmarkCreated, true);
    await screenshotAfterPaint(driver, 'wormholes');
  } finally {
    await driver.quit();
  }
});

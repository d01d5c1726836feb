// NOTES, EXPLORATION and WORMHOLES in the real window: records typed through
// the forms survive a restart, the share block goes through the X clipboard,
// a hostile block never breaks the log, WORMHOLES opens without a rail
// button, the game's probe-scanner copy pasted from the clipboard is logged,
// and entries are edited, deleted and brought back with UNDO.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, buttonNamed, mouseClick, openSection, restartApp, saveScreenshot, textOf, waitUntil,
} from './app-harness.mjs';

const driver = appForFile();

const SIGNATURES_KEY = 'orvella.signatures.v1';
const NOTES_KEY = 'orvella.notes.v1';

const fieldNamed = (label) => driver.findElement(
  By.xpath(`//label[./span[starts-with(normalize-space(.), "${label}")]]/*[self::input or self::textarea or self::select]`));

async function typeInto(element, text) {
  await mouseClick(driver, element);
  await driver.actions().sendKeys(text).perform();
}

const stored = (key) => driver.executeScript('return JSON.parse(localStorage.getItem(arguments[0]))', key);
const rowTitles = (css) =>
  driver.executeScript('return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent.trim())', css);
const readClipboard = () => execFileSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8', timeout: 5000 });

// Owns the X clipboard with `text` until stopped, as the game does after Ctrl+C.
function offerClipboard(text) {
  const owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
  owner.stdin.end(text);
  return owner;
}

// Opens a section and waits for its workspace piece to load (a placeholder stands in meanwhile).
async function openLog(label, readyCss) {
  await openSection(driver, label);
  await waitUntil(async () => (await driver.findElements(By.css(readyCss))).length > 0, `${label} to load`);
}

test('a note is kept first with its time text after a restart', async () => {
  await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', NOTES_KEY,
    JSON.stringify([{ id: 'older', category: 'SYSTEM', title: 'Hek market', body: 'Cheap ammo.', updatedAt: '12/1/2026, 9:00:00 PM' }]));
  await openLog('NOTES', '.notes-workspace');
  await typeInto(await fieldNamed('TITLE'), 'Uedama gate camp');
  await typeInto(await fieldNamed('NOTE'), 'Two Tornados on the Sivala gate.\nTake the long way.');
  await mouseClick(driver, await buttonNamed(driver, 'SAVE NOTE'));
  await waitUntil(async () => (await textOf(driver, '#note-list-heading')) === '2 notes', 'the list to count two notes');
  const [saved] = await stored(NOTES_KEY);
  assert.equal(saved.title, 'Uedama gate camp');
  assert.equal(saved.category, 'GENERAL');
  assert.equal(await driver.executeScript('return arguments[0].value', await fieldNamed('TITLE')), '');
  await saveScreenshot(driver, 'notes');

  await restartApp(driver);
  await openLog('NOTES', '.notes-workspace');
  const notes = await driver.executeScript(`return [...document.querySelectorAll('.note-row')].map((row) => [
    row.querySelector('h3').textContent.trim(), row.querySelector('.log-meta').textContent.trim()])`);
  assert.deepEqual(notes, [
    ['Uedama gate camp', `UPDATED ${saved.updatedAt}`],
    ['Hek market', 'UPDATED 12/1/2026, 9:00:00 PM'],
  ]);
});

const sharedEntry = (signatureId, group, fields = {}) => ({
  id: `theirs-${signatureId}`, signatureId, system: 'Hek', group, siteName: '', scanStrength: '', notes: '', bookmarked: false, ...fields,
});

test('signatures: upper-cased IDs, the share block through the clipboard, a hostile import, WORMHOLES', async () => {
  await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', SIGNATURES_KEY,
    JSON.stringify([sharedEntry('SEED-01', 'DATA', { id: 'seed-sig' }), sharedEntry('OLD-001', 'GAS', { id: 'mine-1' })]));
  await openLog('EXPLORATION', '.exploration-workspace');
  assert.deepEqual((await stored(SIGNATURES_KEY)).map((record) => record.id), ['mine-1'], 'the seed record is gone at once');

  await typeInto(await fieldNamed('SIGNATURE ID'), 'abc-123');
  await typeInto(await fieldNamed('SCAN STRENGTH'), '72%');
  await mouseClick(driver, await buttonNamed(driver, 'SAVE SIGNATURE'));
  await waitUntil(async () => (await textOf(driver, '#signature-log-heading')) === '2 signatures', 'the signature in the log');
  assert.equal((await stored(SIGNATURES_KEY))[0].signatureId, 'ABC-123');
  assert.deepEqual(await rowTitles('.signature-row h3'), ['ABC-123 · Unresolved signature', 'OLD-001 · Unresolved signature']);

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
  await typeInto(await driver.findElement(By.css('textarea.share-paste')), pasted);
  await mouseClick(driver, await buttonNamed(driver, 'IMPORT SHARED LOG'));
  await waitUntil(async () => (await textOf(driver, '.log-notice')) === '2 shared signatures imported as MANUAL data.',
    'the import message');
  assert.deepEqual(await rowTitles('.signature-row h3'), [
    'NEW-001 · Forgotten Ruins', 'NEW-003 · Unresolved signature', 'ABC-123 · Unresolved signature', 'OLD-001 · Unresolved signature',
  ]);
  await saveScreenshot(driver, 'exploration');

  await restartApp(driver);
  await openLog('EXPLORATION', '.exploration-workspace');
  assert.equal(await textOf(driver, '#signature-log-heading'), '4 signatures');

  await mouseClick(driver, await buttonNamed(driver, 'OPEN WORMHOLE TRACKER'));
  await waitUntil(async () => (await driver.findElements(By.css('.wormholes-workspace'))).length === 1, 'WORMHOLES to open');
  assert.equal((await driver.findElements(By.css('.icon-rail button.active'))).length, 0, 'no rail button is active');
  await typeInto(await fieldNamed('DESTINATION'), 'J123456');
  await typeInto(await fieldNamed('NOTES'), 'Static to C3, frigate hole.');
  await mouseClick(driver, await driver.findElement(By.xpath('//label[normalize-space(.)="BOOKMARK CREATED"]/input')));
  await mouseClick(driver, await buttonNamed(driver, 'SAVE CONNECTION'));
  await waitUntil(async () => (await textOf(driver, '#connection-list-heading')) === '1 wormhole', 'the connection in the list');
  assert.deepEqual(await rowTitles('.wormhole-row h3'), ['Brapelille → J123456']);
  assert.equal((await stored('orvella.wormholes.v1'))[0].bookmarkCreated, true);
  await saveScreenshot(driver, 'wormholes');
});

const scannerRow = (...columns) => columns.join('\t');

test('the probe scanner\'s copy pasted into EXPLORATION, an edit, and deletions taken back with UNDO', async () => {
  // A fresh page, so the log is read from what is stored below.
  await restartApp(driver);
  let clipboard;
  try {
    const fourDaysAgo = new Date(Date.now() - 4 * 86_400_000).toISOString();
    await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', SIGNATURES_KEY, JSON.stringify([
      sharedEntry('ABC-123', 'UNKNOWN', { id: 'mine-1', notes: 'Two cans.', loggedAt: new Date().toISOString() }),
      sharedEntry('OLD-001', 'GAS', { id: 'mine-2', system: 'Amarr', loggedAt: fourDaysAgo }),
    ]));
    await openLog('EXPLORATION', '.exploration-workspace');
    const system = await fieldNamed('SYSTEM');
    await mouseClick(driver, system);
    await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys('Hek').perform();

    clipboard = offerClipboard([
      scannerRow('ABC-123', 'Cosmic Signature', 'Data Site', 'Unsecured Frontier Server', '100.0%', '4.32 AU'),
      scannerRow('DEF-456', 'Cosmic Signature', '', '', '0.0%', '12.8 AU'),
      scannerRow('GHI-789', 'Cosmic Signature', 'Relic Site', 'Crumbling Antikythera Site', '100,0%', '2,05 AU'),
      scannerRow('JKL-012', 'Cosmic Anomaly', 'Combat Site', 'Guristas Hideaway', '100.0%', '3.10 AU'),
    ].join('\r\n'));
    await mouseClick(driver, await driver.findElement(By.css('textarea.share-paste')));
    await driver.actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform();
    await mouseClick(driver, await buttonNamed(driver, 'IMPORT PROBE SCAN'));
    await waitUntil(async () => (await textOf(driver, '.log-notice')) === 'Hek: 2 signatures added, 1 updated, 1 line skipped (1 cosmic anomaly).',
      'the probe scan\'s sentence');
    assert.deepEqual(await rowTitles('.signature-row h3'), [
      'DEF-456 · Unresolved signature', 'GHI-789 · Crumbling Antikythera Site', 'ABC-123 · Unsecured Frontier Server', 'OLD-001 · Unresolved signature',
    ]);
    const [added, , updated] = await stored(SIGNATURES_KEY);
    assert.deepEqual([added.system, added.group, added.scanStrength], ['Hek', 'UNKNOWN', '0.0%']);
    assert.deepEqual([updated.id, updated.group, updated.notes], ['mine-1', 'DATA', 'Two cans.']);
    assert.equal(await textOf(driver, '.signature-row.stale .log-tag'), 'STALE');
    await saveScreenshot(driver, 'exploration-probe-scan');

    await mouseClick(driver, await driver.findElement(By.css('button[aria-label="EDIT DEF-456"]')));
    await typeInto(await fieldNamed('SITE NAME'), 'Local Angel Data Center');
    await mouseClick(driver, await buttonNamed(driver, 'SAVE CHANGES'));
    await waitUntil(async () => (await rowTitles('.signature-row h3'))[0] === 'DEF-456 · Local Angel Data Center', 'the edited row');
    assert.equal((await stored(SIGNATURES_KEY))[0].siteName, 'Local Angel Data Center');

    await mouseClick(driver, await driver.findElement(By.css('button[aria-label="DELETE GHI-789"]')));
    await waitUntil(async () => (await textOf(driver, '.log-undo span')) === 'Signature GHI-789 deleted.', 'the UNDO offer');
    assert.equal((await stored(SIGNATURES_KEY)).length, 3);
    await saveScreenshot(driver, 'exploration-undo');
    await mouseClick(driver, await buttonNamed(driver, 'UNDO'));
    await waitUntil(async () => (await rowTitles('.signature-row h3'))[1] === 'GHI-789 · Crumbling Antikythera Site', 'the row back in place');
    assert.deepEqual((await stored(SIGNATURES_KEY)).map((record) => record.signatureId), ['DEF-456', 'GHI-789', 'ABC-123', 'OLD-001']);

    await driver.findElement(By.css('select[aria-label="FILTER SYSTEM"]')).sendKeys('Hek');
    await mouseClick(driver, await buttonNamed(driver, 'DELETE ALL 3 IN HEK'));
    await waitUntil(async () => (await textOf(driver, '#signature-log-heading')) === '1 signature', 'Hek\'s signatures gone');
    await mouseClick(driver, await buttonNamed(driver, 'UNDO'));
    await waitUntil(async () => (await textOf(driver, '#signature-log-heading')) === '4 signatures', 'Hek\'s signatures back');
    assert.deepEqual((await stored(SIGNATURES_KEY)).map((record) => record.signatureId), ['DEF-456', 'GHI-789', 'ABC-123', 'OLD-001']);
  } finally {
    clipboard?.kill();
  }
});

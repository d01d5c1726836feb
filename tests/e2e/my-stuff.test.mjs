// MY STUFF names every place and what it is worth: Tamsin Rook's Badger under
// its Dodixie station by the name she gave it, the filtered inventory saved as
// CSV through the save dialog (answered by the test-only setting the app reads
// under --automation) and read back, then Orrin Kael's 120,000 records with
// the fleet folded so the inventory search is on the first screen, and
// "jita 4-4" finding his Jita station.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  afterPaint, appForFile, cacheKeysOf, mouseClick, openSection, PILOTS, requireEnv, saveScreenshot, signIn, textOf,
  waitUntil,
} from './app-harness.mjs';

const ORRIN = { id: '90000005', name: 'Orrin Kael' };
const DODIXIE_STATION = 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant';
const JITA_STATION = 'Jita IV - Moon 4 - Caldari Navy Assembly Plant';
const savedDir = join(requireEnv('ORVELLA_E2E_WORK'), 'saved-files');
const savedFile = join(savedDir, 'tamsin-dodixie.csv');

// The app answers its save dialog with this file: a setting only a run under automation reads.
mkdirSync(savedDir, { recursive: true });
const launcher = join(requireEnv('ORVELLA_E2E_WORK'), 'orvella-with-save-answer');
writeFileSync(launcher, `#!/bin/sh\nORVELLA_TEST_SAVE_FILE='${savedFile}' exec '${process.env.ORVELLA_E2E_LAUNCHER}' "$@"\n`);
chmodSync(launcher, 0o755);
process.env.ORVELLA_E2E_LAUNCHER = launcher;

const driver = appForFile({
  resetSimulator: true,
  simulatorSettings: { largeHangarRows: 120_000 },
  windowSize: { width: 1440, height: 900 },
});

const texts = (css) => driver.executeScript('return [...document.querySelectorAll(arguments[0])].map((el) => el.innerText.trim())', css);
const xpathText = (text) => `normalize-space(.)=${JSON.stringify(text)}`;
const groupToggle = (section, label) => driver.findElement(By.xpath(
  `//*[contains(@class, '${section}')]//*[contains(@class, 'assets-group-toggle')][.//*[${xpathText(label)}]]`));

async function search(text) {
  await driver.executeScript('const el = document.querySelector("#assets-search"); el.focus(); el.select();');
  await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(Key.BACK_SPACE).perform();
  if (text) await driver.actions().sendKeys(text).perform();
}

async function screenshot(name) {
  await afterPaint(driver);
  await saveScreenshot(driver, name);
}

test('the Badger is listed under its station by the name Tamsin gave it, with what the place is worth', { timeout: 120_000 }, async () => {
  await signIn(driver, PILOTS.tamsin);
  await openSection(driver, 'MY STUFF');
  await waitUntil(async () => (await texts('.inventory-scroll .assets-group-label')).includes(DODIXIE_STATION), 'the Dodixie station by name');
  // The region's name is read after the station's: wait for it rather than race it.
  await waitUntil(async () => (await texts('.inventory-scroll .assets-group-detail')).includes('Dodixie · Sinq Laison · CCP ESI station'),
    'the Dodixie station with its region');
  const station = await groupToggle('inventory-scroll', DODIXIE_STATION);
  assert.match(await driver.executeScript('return arguments[0].innerText', station), /Dodixie · Sinq Laison · CCP ESI station/);
  assert.match(await driver.executeScript('return arguments[0].innerText', station), /9 RECORDS\s*≈ [\d.]+[KMB]? ISK/);
  await mouseClick(driver, station);
  await waitUntil(async () => (await texts('.inventory-scroll .assets-row-name')).includes("Rook's Cargo Mule"), 'the Badger by its given name');
  const metas = await texts('.inventory-scroll .assets-row-meta');
  assert.ok(metas.some((meta) => meta.startsWith("Rook's Cargo Mule › LoSlot0 · TYPE 1319")), `the module in the Badger: ${metas}`);
  assert.ok(metas.some((meta) => meta.startsWith('Miner Crystals, Spare › Locked · TYPE 482')), `the Miner IIs in the named container: ${metas}`);
  assert.match(await textOf(driver, '[data-testid="total-value"]'), /^≈ [\d.]+[KMB]? ISK$/);
  assert.match(await textOf(driver, '[data-testid="value-source"]'), /^CCP ESI average prices · LIVE DATA · /);

  // Three groups: the fleet is open, one line per hull type and place.
  assert.equal(await driver.findElement(By.css('[data-testid="fleet-toggle"]')).getAttribute('aria-expanded'), 'true');
  const badgers = await groupToggle('assets-fleet', 'Badger');
  assert.match(await driver.executeScript('return arguments[0].innerText', badgers), new RegExp(`${DODIXIE_STATION}.*1 HULL`, 's'));
  await mouseClick(driver, badgers);
  await waitUntil(async () => (await texts('.fleet-hull .assets-row-name')).includes("Rook's Cargo Mule"), 'the named Badger in the fleet');
  await screenshot('my-stuff-given-names');
});

test('the filtered inventory is saved as CSV where the save dialog says, and reads back', { timeout: 60_000 }, async () => {
  await search('dodixie');
  await waitUntil(async () => (await textOf(driver, '[data-testid="inventory-note"]'))?.startsWith('9 of 9 matching records across 1 location'),
    'the Dodixie search');
  await mouseClick(driver, await driver.findElement(By.xpath('//button[normalize-space(.)="SAVE AS CSV"]')));
  await waitUntil(async () => (await textOf(driver, '[data-testid="csv-status"]')) === 'Saved 9 records to tamsin-dodixie.csv.',
    'the saved sentence', 20_000).catch(async (error) => {
    error.message += ` (it reads ${JSON.stringify(await textOf(driver, '[data-testid="csv-status"]'))})`;
    throw error;
  });
  const lines = readFileSync(savedFile, 'utf8').split('\r\n');
  assert.equal(lines[0], 'Place,Path,Item,Quantity,Kind,Type ID,Item ID,Unit price (ISK),Value (ISK)');
  assert.equal(lines.length, 1 + 9 + 1, 'a header, nine records and the final line break');
  const badger = lines.find((line) => line.includes(',1060000000001,'));
  assert.match(badger, /^Dodixie IX - Moon 20 - Federation Navy Assembly Plant,Hangar,Rook's Cargo Mule,1,SINGLETON,648,1060000000001,\d+\.\d{2},\d+\.\d{2}$/);
  assert.match(lines.find((line) => line.includes(',1060000000006,')), /,"Miner Crystals, Spare › Locked",Miner II,4,STACK,482,/);
  assert.deepEqual(readdirNames(savedDir), ['tamsin-dodixie.csv'], 'no temporary file is left beside it');
  await screenshot('my-stuff-csv-saved');
});

const readdirNames = (dir) => (existsSync(dir) ? readdirSync(dir).sort() : []);

test('120,000 records: the fleet starts folded, the search is on the first screen and "jita 4-4" finds Jita', { timeout: 600_000 }, async () => {
  await signIn(driver, ORRIN);
  await waitUntil(async () => (await cacheKeysOf(driver, ORRIN.id)).includes(`character:${ORRIN.id}:assets`),
    'the background sync to store the hangar', 300_000);
  await openSection(driver, 'MY STUFF');
  await waitUntil(async () => (await textOf(driver, '[data-testid="asset-records"]'))?.replace(/\D/g, '') === '120000'
    && (await driver.findElements(By.css('.inventory-scroll [role="listitem"]'))).length > 0, 'the inventory drawn', 120_000);
  const fold = await driver.findElement(By.css('[data-testid="fleet-toggle"]'));
  assert.equal(await fold.getAttribute('aria-expanded'), 'false');
  assert.match(await textOf(driver, '[data-testid="fleet-count"]'), /^[\d,.\s]+ HULLS · [\d,.\s]+ GROUPS$/);
  // As a player first sees it: from the top of the page, without scrolling.
  // (Signing Orrin in keeps the section and the page scrolled where Tamsin left it.)
  const field = await driver.findElement(By.css('#assets-search'));
  const seen = await driver.executeScript(`
    const el = arguments[0];
    document.scrollingElement.scrollTop = 0;
    let zoom = 1;
    for (let node = el; node; node = node.parentElement) zoom *= Number(getComputedStyle(node).zoom) || 1;
    const r = el.getBoundingClientRect();
    for (const scale of [zoom, 1]) {
      const top = r.top * scale, height = r.height * scale;
      const hit = document.elementFromPoint((r.left + r.width / 2) * scale, top + height / 2);
      if (hit && (hit === el || el.contains(hit))) return { top, height, innerHeight, scrollTop: document.scrollingElement.scrollTop };
    }
    return null;`, field);
  assert.ok(seen, 'the search field is on the first screen and not covered');
  assert.equal(seen.scrollTop, 0);
  assert.ok(seen.top >= 0 && seen.top + seen.height <= seen.innerHeight, `the search field at ${JSON.stringify(seen)}`);
  assert.ok((await driver.executeScript('return document.querySelectorAll("[role=listitem]").length')) <= 60, 'only the lines in view are drawn');
  await screenshot('my-stuff-large-hangar-first-screen');

  await search('jita 4-4');
  await waitUntil(async () => /matching records across 1 location\b/.test(await textOf(driver, '[data-testid="inventory-note"]') ?? ''),
    'the Jita station alone', 60_000);
  assert.deepEqual(await texts('.inventory-scroll .assets-group-label'), [JITA_STATION]);
  await mouseClick(driver, await groupToggle('inventory-scroll', JITA_STATION));
  await waitUntil(async () => (await texts('.inventory-scroll .assets-row-name')).length > 0, 'Jita rows');
  await screenshot('my-stuff-jita-4-4');
});

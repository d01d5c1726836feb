// MY STUFF, MARKET and MINING in the real app against the simulator's Aura
// Vesper and its Dodixie and Jita orders.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, holdsFor, mouseClick, openSection, PILOTS, saveScreenshot, simControl, textOf, waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, signIn: PILOTS.aura });

const xpathText = (text) => `normalize-space(.)=${JSON.stringify(text)}`;
const hasClass = (css) => `contains(concat(' ', @class, ' '), ' ${css} ')`;
// A group toggle by its label, in the fleet or in the inventory.
const groupToggle = (section, label) => driver.findElement(By.xpath(
  `//*[${hasClass(section)}]//*[${hasClass('assets-group-toggle')}][.//*[${xpathText(label)}]]`));

async function typeInto(css, text) {
  await driver.executeScript('const el = document.querySelector(arguments[0]); el.focus(); el.select?.();', css);
  await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(Key.BACK_SPACE).perform();
  if (text) await driver.actions().sendKeys(text).perform();
}

async function chooseWithKeys(css, ...keys) {
  await driver.executeScript('document.querySelector(arguments[0]).focus()', css);
  for (const key of keys) await driver.actions().sendKeys(key).perform();
}

// Counts and volumes follow the app's locale, which the test machine decides.
const grouped = (value) => driver.executeScript('return new Intl.NumberFormat().format(arguments[0])', value);

const texts = (css) => driver.executeScript(
  'return [...document.querySelectorAll(arguments[0])].map((el) => el.innerText.trim())', css);

async function waitForText(css, expected, what) {
  try {
    await waitUntil(async () => (await textOf(driver, css)) === expected, what ?? `"${expected}" in ${css}`, 20000);
  } catch (error) {
    error.message += ` (it reads ${JSON.stringify(await textOf(driver, css))})`;
    throw error;
  }
}

test('MY STUFF counts Aura\'s records and hulls, and groups the fleet by hull and place', async () => {
  await openSection(driver, 'MY STUFF');
  await waitForText('[data-testid="asset-records"]', '35');
  assert.equal(await textOf(driver, '[data-testid="owned-hulls"]'), '16');
  assert.equal(await textOf(driver, '.page-header .data-badge'), 'LIVE DATA');
  // Station names arrive after the records and re-sort the groups; wait for them before clicking.
  await waitUntil(async () => (await texts('.assets-group-label')).includes('Jita IV - Moon 4 - Caldari Navy Assembly Plant'),
    'the station names');
  // A short fleet is open from the start; the Prospect sits in a container in Dodixie.
  assert.equal(await driver.findElement(By.css('[data-testid="fleet-toggle"]')).getAttribute('aria-expanded'), 'true');
  const prospect = await groupToggle('assets-fleet', 'Prospect');
  assert.match(await driver.executeScript('return arguments[0].innerText', prospect), /Dodixie IX - Moon 20 - Federation Navy Assembly Plant/);
  assert.equal(await prospect.getAttribute('aria-expanded'), 'false');
  await mouseClick(driver, prospect);
  await waitUntil(async () => (await texts('.fleet-hull .assets-row-meta')).some((meta) => meta.startsWith('Dodixie Overflow › Unlocked')),
    'the Prospect in its named container');
});

test('MY STUFF finds a station\'s records and names a type only ESI knows', async () => {
  await typeInto('#assets-search', '60011866');
  await waitUntil(async () => (await textOf(driver, '[data-testid="inventory-note"]'))?.startsWith('7 of 35 matching records across 1 location'),
    'the search note for the Dodixie station');
  const header = await groupToggle('inventory-scroll', 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant');
  assert.match(await driver.executeScript('return arguments[0].innerText', header), /Dodixie · Sinq Laison · CCP ESI station/);
  await mouseClick(driver, header);
  await waitUntil(async () => (await texts('.assets-row-name')).includes('Frontier Survey Cache'), 'the ESI-only type name');
  const rows = await texts('.assets-row-name');
  assert.ok(rows.includes('TYPE 98199'), `the type ESI does not know keeps its ID label: ${rows}`);
  assert.ok(rows.includes('Abaddon') && rows.includes('Mexallon'), `static names: ${rows}`);
  // Opening again asks ESI for nothing new: the 404 type is not asked twice.
  await simControl('DELETE', '/requests');
  await mouseClick(driver, header);
  await mouseClick(driver, header);
  const typeRequests = async () => (await simControl('GET', '/requests')).requests.filter((entry) => entry.path.startsWith('/v3/universe/types/'));
  // A lookup would be asked for right after the group opens.
  await holdsFor(async () => (await typeRequests()).length === 0, 'no type lookup', 500);
  assert.deepEqual(await typeRequests(), []);
  // The picture shows the inventory with the opened Dodixie group, below the sticky pilot bar.
  await driver.executeScript(`
    document.getElementById('assets-inventory-heading').closest('section').scrollIntoView();
    window.scrollBy(0, -80);`);
  await saveScreenshot(driver, 'my-stuff');
});

test('VIEW HULL stores the hull for SHIPS and opens it', async () => {
  await typeInto('#assets-search', '');
  await driver.executeScript(`
    window.__handOffs = [];
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'orvella.ship-lookup-type-id.v1') window.__handOffs.push(value);
      return setItem.call(this, key, value);
    };`);
  const hull = await driver.findElement(By.xpath('//*[contains(@class, "fleet-hull")][.//*[normalize-space(.)="Prospect"]]'));
  await mouseClick(driver, await hull.findElement(By.xpath('.//button[normalize-space(.)="VIEW HULL"]')));
  await waitUntil(async () => (await textOf(driver, '.icon-rail button.active')) === 'SHIPS', 'SHIPS to open');
  assert.deepEqual(await driver.executeScript('return window.__handOffs'), ['33697']);
  // The hull is searched by name, so the grid shows it as the inspector does.
  await waitUntil(async () => (await textOf(driver, '.hull-card.active .hull-card-name')) === 'Prospect', 'the Prospect card in the grid');
  assert.equal(await driver.executeScript('return document.querySelector(".ships-workspace input[type=search]").value'), 'Prospect');
  assert.equal(await textOf(driver, '.hull-inspector h2'), 'Prospect');
});

test('MARKET shows Dodixie Tritanium, switches to Jita and finds items by name or ID', async () => {
  await openSection(driver, 'MARKET');
  await waitForText('.market-best-card:first-child strong', '4.4 ISK');
  assert.equal(await textOf(driver, '.market-best-card:nth-child(2) strong'), '3.9 ISK');
  assert.equal(await textOf(driver, '.market-region-line'), 'Sinq Laison · Region 10000032');
  assert.match(await textOf(driver, '.market-updated'), /^UPDATED .+ · CCP ESI$/);

  await chooseWithKeys('#market-region', Key.ARROW_UP);
  await waitForText('.market-best-card:first-child strong', '4.05 ISK');
  assert.equal(await textOf(driver, '.market-region-line'), 'The Forge · Region 10000002');
  assert.deepEqual(await texts('.market-book-column:first-child .market-price'), ['4.05 ISK', '4.12 ISK', '4.3 ISK']);
  assert.deepEqual(await texts('.market-book-column:first-child .market-volume'),
    [`${await grouped(800000)} available`, `${await grouped(1500000)} available`, `${await grouped(10000000)} available`]);
  await saveScreenshot(driver, 'market');

  await typeInto('#market-item', 'Trit');
  await waitUntil(async () => (await texts('.market-suggestion span:first-child')).includes('Tritanium'), 'suggestions for "Trit"');
  assert.ok((await texts('.market-suggestion-id')).includes('TYPE 34'));

  // The exact name comes first, and typing it whole (any case) selects it.
  await typeInto('#market-item', 'Veld');
  await waitUntil(async () => (await texts('.market-suggestion span:first-child'))[0] === 'Veldspar', 'Veldspar first for "Veld"');
  await typeInto('#market-item', 'plex');
  await waitForText('#market-item-name', 'PLEX');
  await typeInto('#market-item', 'veldspar');
  await waitForText('#market-item-name', 'Veldspar');
  assert.equal((await driver.findElements(By.css('.market-suggestion'))).length, 0);
  // Digits that name no type say so instead of passing for another item.
  await typeInto('#market-item', '99999999');
  await waitUntil(async () => /^No item has type ID 99999999\. Still showing .+\.$/.test(await textOf(driver, '.market-item-note') ?? ''),
    'the sentence for an unknown type ID');
});

test('MARKET shows a sell-only item and the unavailable panel for a 503 with nothing cached', async () => {
  await chooseWithKeys('#market-region', Key.ARROW_DOWN);
  await typeInto('#market-item', '40');
  await waitForText('#market-item-name', 'Megacyte');
  await waitForText('.market-best-card:nth-child(2) strong', 'NO BUY ORDERS');
  assert.equal(await textOf(driver, '.market-best-card:first-child strong'), '912.5 ISK');
  assert.equal(await textOf(driver, '.market-book-column:nth-child(2) .market-book-empty'), 'No buy orders returned.');

  await simControl('POST', '/faults', { kind: 'server-error', status: 503, path: '/v1/markets/*', count: 'unlimited' });
  try {
    await typeInto('#market-item', '37');
    await waitForText('.market-unavailable h2', 'Market data unavailable');
    assert.equal(await textOf(driver, '.page-header .data-badge'), 'UNAVAILABLE');
    assert.equal(await textOf(driver, '.market-refresh'), 'REFRESH');
  } finally {
    await simControl('DELETE', '/faults');
  }
});

test('MINING prices Veldspar at Dodixie, switches to ice, and a small hold holds no ice', async () => {
  await openSection(driver, 'MINING');
  await waitForText('#mining-value-heading', '1.3M ISK');
  const units = await grouped(120000);
  assert.deepEqual(await texts('.mining-figures dd'), [units, '97.4K ISK', '827m 35s', '112K ISK']);
  assert.equal(await textOf(driver, '.mining-summary'), `${units} units of Veldspar per hold`);
  assert.match(await textOf(driver, '.mining-market-line'), /^MARKET: DODIXIE \/ Sinq Laison/);
  assert.equal(await textOf(driver, '.mining-field-hint'), '= 14.5 m³ per cycle');
  await saveScreenshot(driver, 'mining');

  await chooseWithKeys('#mining-class', Key.ARROW_DOWN);
  await waitUntil(async () => (await texts('.mining-compare-column h3')).join() === 'Azure Ice,Blue Ice', 'ICE to be chosen');
  assert.equal(await driver.executeScript('return document.querySelector("#mining-yield").value'), '1', 'an ice yield, not the ore yield');
  await typeInto('#mining-hold', '500');
  await waitForText('.mining-figures div:first-child dd', '0');
  assert.equal(await textOf(driver, '#mining-value-heading'), '0 ISK');

  // What a player may type by mistake is named, never shown as a figure.
  for (const [css, text, sentence] of [
    ['#mining-hold', 'abc', 'Enter the hold size as a number from 0 to 10,000,000 m³.'],
    ['#mining-hold', '1e308', 'Enter the hold size as a number from 0 to 10,000,000 m³.'],
    ['#mining-quantity', '12e', 'Enter the quantity as a number from 0 to 1,000,000,000 units.'],
    ['#mining-cycle', '0', 'Enter the cycle time as a number from 1 to 3,600 seconds.'],
  ]) {
    const before = await driver.executeScript('return document.querySelector(arguments[0]).value', css);
    await typeInto(css, text);
    await waitForText('.mining-problem', sentence);
    assert.match(await textOf(driver, '.mining-summary'), /^No estimate until the load parameters are corrected/);
    const shown = await driver.executeScript('return document.querySelector(".mining-workspace").innerText');
    assert.doesNotMatch(shown, /NaN|Infinity|\bINF\b|\de\d/);
    await typeInto(css, before);
    await waitUntil(async () => (await driver.findElements(By.css('.mining-problem'))).length === 0, `${css} to be usable again`);
  }
});

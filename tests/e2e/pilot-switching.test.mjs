// Two connected pilots: the bar's SWITCH WORKSPACE drop-down and the squad's
// cards make one active, and the open workspace is rebuilt for it.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { appForFile, mouseClick, PILOTS, signIn, textOf, textOfElement, waitUntil } from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, signIn: PILOTS.aura, setup: () => signIn(driver, PILOTS.kade) });

async function squad() {
  return driver.executeScript(`
    return {
      count: document.querySelector('.pilot-squad-count').innerText.trim(),
      hint: document.querySelector('.pilot-squad-hint').innerText.trim(),
      cards: [...document.querySelectorAll('.pilot-card')].map((card) => [
        card.querySelector('.pilot-card-name').innerText.trim(),
        card.querySelector('.pilot-card-status').innerText.trim(),
        card.classList.contains('active'),
      ]),
    };`);
}

const switcher = () => driver.findElement(By.css('.active-pilot-bar select[aria-label="Active EVE pilot"]'));

// Marks the open workspace's page; a rebuilt workspace has a new, unmarked one.
async function markWorkspace() {
  const page = await driver.findElement(By.css('.workspace-frame > *'));
  await driver.executeScript('arguments[0].dataset.e2eMarker = "before-switch"', page);
  return page;
}

async function assertRebuiltFor(oldPage, pilot) {
  await waitUntil(async () => (await textOf(driver, '.active-pilot-name')) === pilot.name, `${pilot.name} to be active`);
  await assert.rejects(() => oldPage.getTagName(), { name: 'StaleElementReferenceError' }, 'the old workspace was discarded');
  const frame = await driver.executeScript(`
    const frame = document.querySelector('.workspace-frame');
    return { key: frame.dataset.pilotKey, marked: frame.querySelector('[data-e2e-marker]') !== null };`);
  assert.deepEqual(frame, { key: pilot.id, marked: false });
  // The section itself stays.
  assert.equal(await textOf(driver, '.icon-rail button.active'), 'SETTINGS');
}

test('with two pilots the bar offers SWITCH WORKSPACE listing both', async () => {
  assert.deepEqual(await squad(), {
    count: '2 CONNECTED',
    hint: 'Select a pilot to switch every workspace.',
    cards: [[PILOTS.aura.name, '○ AVAILABLE', false], [PILOTS.kade.name, '● ACTIVE PILOT', true]],
  });
  assert.equal(await textOf(driver, '.active-pilot-switch > span'), 'SWITCH WORKSPACE');
  const options = await driver.executeScript(
    'return [...arguments[0].options].map((o) => [o.value, o.text, o.selected])', await switcher());
  assert.deepEqual(options, [[PILOTS.aura.id, PILOTS.aura.name, false], [PILOTS.kade.id, PILOTS.kade.name, true]]);
  assert.equal((await driver.findElements(By.xpath('//div[@class="active-pilot-actions"]//button'))).length, 0);
});

test('choosing a pilot in the drop-down rebuilds the open workspace for that pilot', async () => {
  const page = await markWorkspace();
  // Keyboard choice on the focused drop-down, as a user without a mouse would.
  await driver.executeScript('arguments[0].focus()', await switcher());
  await driver.actions().sendKeys(Key.ARROW_UP).perform();
  await assertRebuiltFor(page, PILOTS.aura);
  assert.deepEqual((await squad()).cards,
    [[PILOTS.aura.name, '● ACTIVE PILOT', true], [PILOTS.kade.name, '○ AVAILABLE', false]]);
  assert.equal(await driver.executeScript('return arguments[0].value', await switcher()), PILOTS.aura.id);
  const store = JSON.parse(await driver.executeScript('return localStorage.getItem("orvella.eve-connection.v1")'));
  assert.equal(store.activeCharacterId, PILOTS.aura.id);
});

test('clicking a squad card switches back and rebuilds again', async () => {
  const page = await markWorkspace();
  const cards = await driver.findElements(By.css('.pilot-card'));
  assert.equal(await textOfElement(driver, await cards[1].findElement(By.css('.pilot-card-note'))), 'Switch to this pilot');
  await mouseClick(driver, cards[1]);
  await assertRebuiltFor(page, PILOTS.kade);
  assert.deepEqual((await squad()).cards,
    [[PILOTS.aura.name, '○ AVAILABLE', false], [PILOTS.kade.name, '● ACTIVE PILOT', true]]);
  assert.equal(await textOf(driver, '.pilot-card.active .pilot-card-note'), 'All workspaces use this pilot');
  assert.equal(await driver.executeScript('return arguments[0].value', await switcher()), PILOTS.kade.id);
});

// Disconnecting pilots in SETTINGS: the keyring entry goes first, then the
// pilot's cached ESI answers, then the pilot; the last one leaves local mode.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  cacheKeysOf, callHost, clickButton, closeTourIfOpen, connectedSentence, PILOTS, resetSimulator, signIn,
  startOnShell, textOf, waitForConnectionStatus, waitUntil,
} from './app-harness.mjs';

const NO_CONNECTION = 'No protected EVE connection was found. Connect the character again in Settings.';

let driver;

const loadToken = (pilot) => callHost(driver, { cmd: 'load_eve_refresh_token', args: { characterId: pilot.id } });

// The shell's background sync loads the active pilot's assets right after sign-in.
const waitForCachedAnswers = (pilot) =>
  waitUntil(async () => (await cacheKeysOf(driver, pilot.id)).length > 0, `cached ESI answers of ${pilot.name}`, 20000);

before(async () => {
  await resetSimulator();
  driver = await startOnShell();
  await closeTourIfOpen(driver);
  await signIn(driver, PILOTS.aura);
  await waitForCachedAnswers(PILOTS.aura);
  await signIn(driver, PILOTS.kade);
  await waitForCachedAnswers(PILOTS.kade);
});

after(async () => {
  await driver?.quit();
});

const selectedInPanel = () => driver.executeScript(
  'const s = document.querySelector(".connection-panel select"); return s ? s.value : null');

test('disconnecting the selected pilot removes its token and cache; the remaining pilot takes over', async () => {
  assert.equal(await selectedInPanel(), PILOTS.kade.id, 'the newly connected pilot is selected');
  assert.equal((await loadToken(PILOTS.kade)).ok, true);

  await clickButton(driver, 'DISCONNECT SELECTED CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));

  assert.deepEqual(await loadToken(PILOTS.kade), { ok: false, error: NO_CONNECTION });
  assert.deepEqual(await cacheKeysOf(driver, PILOTS.kade.id), []);
  assert.ok((await cacheKeysOf(driver, PILOTS.aura.id)).length > 0, "the other pilot's cache is kept");
  assert.equal((await loadToken(PILOTS.aura)).ok, true);

  assert.equal(await selectedInPanel(), PILOTS.aura.id);
  assert.equal(await textOf(driver, '.active-pilot-name'), PILOTS.aura.name);
  assert.equal(await textOf(driver, '.pilot-squad-count'), '1 CONNECTED');
  assert.equal((await driver.findElements(By.css('.active-pilot-bar select'))).length, 0, 'one pilot needs no switcher');
  assert.equal(await textOf(driver, '.active-pilot-actions button'), 'MANAGE PILOTS');
});

test('disconnecting the last pilot leaves local mode with no credential and no cache', async () => {
  await clickButton(driver, 'DISCONNECT SELECTED CHARACTER');
  await waitForConnectionStatus(driver,
    'Character disconnected. Its protected EVE credential was removed from this device.');

  assert.deepEqual(await loadToken(PILOTS.aura), { ok: false, error: NO_CONNECTION });
  assert.deepEqual(await cacheKeysOf(driver, PILOTS.aura.id), []);
  assert.equal(await driver.executeScript('return localStorage.getItem("orvella.eve-connection.v1")'), null);

  assert.equal(await textOf(driver, '.connection-panel .data-badge'), 'UNAVAILABLE');
  assert.equal(await selectedInPanel(), null, 'no CONNECTED CHARACTER drop-down is left');
  assert.equal((await driver.findElements(By.xpath('//button[normalize-space(.)="DISCONNECT SELECTED CHARACTER"]'))).length, 0);
  assert.equal(await textOf(driver, '.pilot-squad-count'), '0 CONNECTED');
  assert.match(await textOf(driver, '.pilot-squad-footer'), /^LOCAL MODE\s+v0\.9\.43$/);
  assert.equal(await driver.findElements(By.css('.pulse.connected')).then((dots) => dots.length), 0);
  assert.equal(await textOf(driver, '.active-pilot-name'), 'NO CHARACTER CONNECTED');
  assert.equal(await textOf(driver, '.active-pilot-actions button'), 'CONNECT PILOT');
});

// Disconnecting pilots in SETTINGS: the keyring entry goes first, then the
// pilot's cached ESI answers, then the pilot; the last one leaves local mode.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, cacheKeysOf, callHost, connectedSentence, disconnectPilot, holdsFor, PILOTS, signIn, simControl, textOf,
  waitForConnectionStatus, waitUntil,
} from './app-harness.mjs';

const NO_CONNECTION = 'No protected EVE connection was found. Connect the character again in Settings.';

const driver = appForFile({
  resetSimulator: true,
  setup: async () => {
    await signIn(driver, PILOTS.aura);
    await waitForCachedAnswers(PILOTS.aura);
    await signIn(driver, PILOTS.kade);
    await waitForCachedAnswers(PILOTS.kade);
  },
});

const loadToken = (pilot) => callHost(driver, { cmd: 'load_eve_refresh_token', args: { characterId: pilot.id } });

// Compares the outcome without ever printing a token that is still there.
async function assertNoToken(pilot, why = `${pilot.name}'s refresh token is still in the keyring`) {
  const outcome = await loadToken(pilot);
  assert.equal(outcome.ok, false, why);
  assert.equal(outcome.error, NO_CONNECTION);
}

// The shell's background sync loads the active pilot's assets right after sign-in.
const waitForCachedAnswers = (pilot) =>
  waitUntil(async () => (await cacheKeysOf(driver, pilot.id)).length > 0, `cached ESI answers of ${pilot.name}`, 20000);

const selectedInPanel = () => driver.executeScript(
  'const s = document.querySelector(".connection-panel select"); return s ? s.value : null');

test('disconnecting the selected pilot removes its token and cache; the remaining pilot takes over', async () => {
  assert.equal(await selectedInPanel(), PILOTS.kade.id, 'the newly connected pilot is selected');
  assert.equal((await loadToken(PILOTS.kade)).ok, true);

  await disconnectPilot(driver, PILOTS.kade);
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));

  await assertNoToken(PILOTS.kade);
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
  await disconnectPilot(driver, PILOTS.aura);
  await waitForConnectionStatus(driver,
    'Character disconnected. Its protected EVE credential was removed from this device.');

  await assertNoToken(PILOTS.aura);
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

// The shell's background sync starts the moment a pilot is connected. Here its
// token refresh is held up at CCP for 4 s and the pilot is disconnected
// meanwhile (a pilot this page has not loaded before, so the sync goes to
// the network): the refresh's rotated token and the assets it loads must not
// reach the keyring and the cache after the disconnect removed them.
test('a sync still under way when its pilot is disconnected leaves no credential and no cache behind', async () => {
  const DISCONNECTED = 'Character disconnected. Its protected EVE credential was removed from this device.';
  // The first token request (the sign-in's code exchange) passes; the second (the sync's refresh) waits.
  await simControl('DELETE', '/requests');
  for (const delayMs of [0, 4000]) {
    await simControl('POST', '/faults', { service: 'sso', path: '/v2/oauth/token', kind: 'delay', delayMs, count: 1 });
  }
  try {
    await signIn(driver, PILOTS.mira);
    await disconnectPilot(driver, PILOTS.mira);
    await waitForConnectionStatus(driver, DISCONNECTED);
    const refreshAnswered = async () => (await simControl('GET', '/requests?service=sso')).requests
      .some((entry) => entry.info?.grantType === 'refresh_token' && entry.status === 200);
    await waitUntil(refreshAnswered, 'the held-up refresh to be answered', 10000);
    // The rotated token and the asset pages would follow that answer within moments.
    await holdsFor(async () => !(await loadToken(PILOTS.mira)).ok && (await cacheKeysOf(driver, PILOTS.mira.id)).length === 0,
      'no credential and no cache left for Mira', 2000);

    await assertNoToken(PILOTS.mira, 'the rotated refresh token was stored again after the disconnect');
    assert.deepEqual(await cacheKeysOf(driver, PILOTS.mira.id), []);
  } finally {
    await simControl('DELETE', '/faults');
    await callHost(driver, { cmd: 'remove_eve_refresh_token', args: { characterId: PILOTS.mira.id } });
  }
});

// Disconnecting pilots in SETTINGS: the host revokes the refresh token at CCP
// and takes it out of the keyring first, then the pilot's cached ESI answers
// go, then the pilot; the last one leaves local mode.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, cacheKeysOf, connectedSentence, disconnectPilot, holdsFor, hostAccess, PILOTS, signIn, simControl, textOf,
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

// A pilot the host no longer holds tokens of, with nothing in the keyring to refresh from.
async function assertNoToken(pilot, why = `${pilot.name}'s refresh token is still in the keyring`) {
  const outcome = await hostAccess(driver, pilot);
  assert.equal(outcome.ok, false, why);
  assert.equal(outcome.error, NO_CONNECTION);
}
const activeAtCcp = async (pilot) => (await simControl('GET', '/refresh-tokens')).pilots[pilot.id]?.active ?? 0;

// The shell's background sync loads the active pilot's assets right after sign-in.
const waitForCachedAnswers = (pilot) =>
  waitUntil(async () => (await cacheKeysOf(driver, pilot.id)).length > 0, `cached ESI answers of ${pilot.name}`, 20000);

const selectedInPanel = () => driver.executeScript(
  'const s = document.querySelector(".connection-panel select"); return s ? s.value : null');

test('disconnecting the selected pilot removes its token and cache; the remaining pilot takes over', async () => {
  assert.equal(await selectedInPanel(), PILOTS.kade.id, 'the newly connected pilot is selected');
  assert.equal((await hostAccess(driver, PILOTS.kade)).ok, true);
  assert.equal(await activeAtCcp(PILOTS.kade), 1);

  await disconnectPilot(driver, PILOTS.kade);
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));

  await assertNoToken(PILOTS.kade);
  assert.equal(await activeAtCcp(PILOTS.kade), 0, "CCP still holds a live token for Kade");
  assert.deepEqual(await cacheKeysOf(driver, PILOTS.kade.id), []);
  assert.ok((await cacheKeysOf(driver, PILOTS.aura.id)).length > 0, "the other pilot's cache is kept");
  assert.equal((await hostAccess(driver, PILOTS.aura)).ok, true);
  assert.equal(await activeAtCcp(PILOTS.aura), 1);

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

// The shell's background sync starts the moment a pilot is connected. Here the
// host has no usable access token for it (the simulator's tokens last less
// than the minute the host keeps in hand), so the sync's read waits for a
// refresh grant that CCP holds up for 4 s, and the pilot is disconnected
// meanwhile. The host runs the disconnect after the grant: the rotated token
// it stored is revoked and removed, and the sync's answers are not stored.
test('a sync still under way when its pilot is disconnected leaves no credential and no cache behind', async () => {
  const DISCONNECTED = 'Character disconnected. Its protected EVE credential was removed from this device.';
  await simControl('POST', '/settings', { accessTokenLifetimeSeconds: 60 });
  // The first token request (the sign-in's code exchange) passes; the second (the sync's refresh) waits.
  await simControl('DELETE', '/requests');
  for (const delayMs of [0, 4000]) {
    await simControl('POST', '/faults', { service: 'sso', path: '/v2/oauth/token', kind: 'delay', delayMs, count: 1 });
  }
  try {
    await signIn(driver, PILOTS.mira);
    const tokenPosts = async () => (await simControl('GET', '/requests?service=sso')).requests
      .filter((entry) => entry.method === 'POST' && entry.path === '/v2/oauth/token').length;
    await waitUntil(async () => (await tokenPosts()) === 2, "the sync's refresh to reach CCP", 10000);
    await disconnectPilot(driver, PILOTS.mira);
    await waitForConnectionStatus(driver, DISCONNECTED);
    const refreshAnswered = async () => (await simControl('GET', '/requests?service=sso')).requests
      .some((entry) => entry.info?.grantType === 'refresh_token' && entry.status === 200);
    await waitUntil(refreshAnswered, 'the held-up refresh to be answered', 10000);
    // The rotated token and the asset pages would follow that answer within moments.
    await holdsFor(async () => !(await hostAccess(driver, PILOTS.mira)).ok && (await cacheKeysOf(driver, PILOTS.mira.id)).length === 0,
      'no credential and no cache left for Mira', 2000);

    await assertNoToken(PILOTS.mira, 'the rotated refresh token was stored again after the disconnect');
    assert.equal(await activeAtCcp(PILOTS.mira), 0, 'the rotated refresh token is still live at CCP');
    assert.deepEqual(await cacheKeysOf(driver, PILOTS.mira.id), []);
  } finally {
    await simControl('DELETE', '/faults');
    await simControl('POST', '/settings', { accessTokenLifetimeSeconds: 1200 });
  }
});

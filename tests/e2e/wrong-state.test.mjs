// A sign-in return whose state was altered on the way is refused before any
// code exchange; the stored attempt stays and a clean retry still connects.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import {
  appForFile, clickButton, connectedSentence, openSection, PILOTS, setOpenerMode, signIn, simControl, textOf,
  waitForConnectionStatus,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

after(() => setOpenerMode('follow'));

const tokenRequests = async () =>
  (await simControl('GET', '/requests?service=sso')).requests.filter((entry) => entry.path.startsWith('/v2/oauth/token'));

test('a return with a tampered state is rejected and nothing is connected', async () => {
  setOpenerMode('tamper-state');
  await simControl('POST', '/settings', { nextPilot: Number(PILOTS.aura.id) });
  await openSection(driver, 'SETTINGS');
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver,
    'Sign-in return rejected because its security state did not match. Press CONNECT EVE CHARACTER to try again.');
  assert.equal(await textOf(driver, '.connection-panel [role="alert"]:not([hidden])'),
    'Sign-in return rejected because its security state did not match. Press CONNECT EVE CHARACTER to try again.');

  const attempt = JSON.parse(await driver.executeScript('return sessionStorage.getItem("orvella.sso-pkce.v1")'));
  assert.match(attempt?.state ?? '', /^[\w-]{32}$/, 'the genuine attempt stays stored');
  assert.deepEqual(await tokenRequests(), [], 'the code was never exchanged');
  assert.equal(await driver.executeScript('return localStorage.getItem("orvella.eve-connection.v1")'), null);
  assert.equal(await textOf(driver, '.active-pilot-name'), 'NO CHARACTER CONNECTED');
  assert.equal(await textOf(driver, '.connection-panel .data-badge'), 'UNAVAILABLE');
});

test('a new attempt after the refusal connects normally', async () => {
  await signIn(driver, PILOTS.aura);
  assert.equal(await textOf(driver, '.active-pilot-name'), PILOTS.aura.name);
  assert.equal((await tokenRequests()).length >= 1, true);
  assert.equal(await textOf(driver, '.connection-panel [role="status"]'), connectedSentence(PILOTS.aura.name));
});

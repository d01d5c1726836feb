// The full sign-in: SETTINGS opens CCP's page in the "browser", the simulator's
// pilot consents, the loopback return is taken and the pilot joins the squad
// with its refresh token in the keyring.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, callHost, clickButton, connectedSentence, openSection, openedUrlsFile, PILOTS, setOpenerMode, simControl,
  simulatorUrls, textOf, textOfElement, waitForConnectionStatus,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

test('connecting Aura Vesper lists her as the active pilot and keeps her token in the keyring', async () => {
  assert.equal(await textOf(driver, '.active-pilot-name'), 'NO CHARACTER CONNECTED');
  setOpenerMode('follow');
  await simControl('POST', '/settings', { nextPilot: Number(PILOTS.aura.id) });
  await openSection(driver, 'SETTINGS');
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));

  // The browser was sent to the simulator's authorization page with PKCE.
  const opened = readFileSync(openedUrlsFile, 'utf8').trim().split('\n').at(-1);
  const authorize = new URL(opened);
  assert.equal(`${authorize.origin}${authorize.pathname}`, `${simulatorUrls().sso}/v2/oauth/authorize`);
  assert.equal(authorize.searchParams.get('redirect_uri'), 'http://localhost:8765/callback');
  assert.equal(authorize.searchParams.get('code_challenge_method'), 'S256');

  const card = await driver.findElement(By.css('.pilot-card.active'));
  assert.equal(await textOfElement(driver, await card.findElement(By.css('.pilot-card-status'))), '● ACTIVE PILOT');
  assert.equal(await textOfElement(driver, await card.findElement(By.css('.pilot-card-name'))), PILOTS.aura.name);
  assert.equal(await textOf(driver, '.active-pilot-caption'), 'ACTIVE PILOT');
  assert.equal(await textOf(driver, '.active-pilot-name'), PILOTS.aura.name);
  assert.equal(await textOf(driver, '.connection-panel .data-badge'), 'LIVE DATA');

  const stored = await callHost(driver, { cmd: 'load_eve_refresh_token', args: { characterId: PILOTS.aura.id } });
  assert.equal(stored.ok, true, stored.error);
  assert.ok(/^[\w-]{20,}$/.test(stored.value), 'the stored refresh token has an unexpected form');
  // The pilot store holds public identity only; the sign-in attempt is gone.
  const store = JSON.parse(await driver.executeScript('return localStorage.getItem("orvella.eve-connection.v1")'));
  assert.equal(store.activeCharacterId, PILOTS.aura.id);
  assert.deepEqual(store.characters.map((pilot) => Object.keys(pilot).sort()), [['characterId', 'characterName', 'scopes']]);
  assert.equal(await driver.executeScript('return sessionStorage.getItem("orvella.sso-pkce.v1")'), null);
});

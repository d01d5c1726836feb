// The full sign-in: SETTINGS opens CCP's page in the "browser", the simulator's
// pilot consents, the loopback return is taken, the host exchanges the code
// and keeps the refresh token in the keyring, and the pilot joins the squad.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, callHost, clickButton, connectedSentence, hostAccess, openSection, openedUrlsFile, PILOTS, setOpenerMode,
  simControl, simulatorUrls, textOf, textOfElement, waitForConnectionStatus,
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

  // The host exchanged the code itself and holds the pilot's tokens: ESI
  // refusing the held access token makes it grant from the refresh token it
  // stored in the keyring.
  const roles = `/v3/characters/${PILOTS.aura.id}/roles/`;  // read only by CORPORATION, which stays closed
  await simControl('POST', '/faults', { service: 'esi', path: roles, kind: 'status', status: 401, count: 1 });
  const refused = await callHost(driver, { cmd: 'fetch_eve_esi', args: { path: roles, characterId: PILOTS.aura.id } });
  assert.equal(refused.value?.status, 401);
  const grantsBefore = (await simControl('GET', '/refresh-tokens')).pilots[PILOTS.aura.id];
  const access = await hostAccess(driver, PILOTS.aura);
  assert.equal(access.ok, true, access.error);
  assert.deepEqual(Object.keys(access.value).sort(), ['characterId', 'characterName', 'expiresAt', 'scopes']);
  const grantsAfter = (await simControl('GET', '/refresh-tokens')).pilots[PILOTS.aura.id];
  assert.equal(grantsAfter.generation, grantsBefore.generation + 1);
  assert.equal(grantsAfter.refused, 0);
  const posts = (await simControl('GET', '/requests?service=sso')).requests.filter((entry) => entry.method === 'POST');
  assert.deepEqual(posts.map((entry) => entry.info?.grantType), ['authorization_code', 'refresh_token']);
  // No request to EVE SSO came from the page: the host asks without an Origin.
  assert.equal((await simControl('GET', '/requests?service=sso')).requests.some((entry) => entry.headers.origin), false);
  // The pilot store holds public identity only; the sign-in attempt is gone.
  const store = JSON.parse(await driver.executeScript('return localStorage.getItem("orvella.eve-connection.v1")'));
  assert.equal(store.activeCharacterId, PILOTS.aura.id);
  assert.deepEqual(store.characters.map((pilot) => Object.keys(pilot).sort()), [['characterId', 'characterName', 'scopes']]);
  assert.equal(await driver.executeScript('return sessionStorage.getItem("orvella.sso-pkce.v1")'), null);
});

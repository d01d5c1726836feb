// Sign-in that recovers and pilots whose access lapsed: a failed attempt never
// blocks the next one, a pilot whose refresh token CCP refuses is marked
// "SIGN IN AGAIN" and reconnects, and a disconnect asks first and revokes the
// token at CCP.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, clickButton, connectedSentence, disconnectPilot, holdsFor, hostAccess, issuedTokens, mouseClick, openedUrlsFile,
  openSection, PILOTS, saveScreenshot, setOpenerMode, SIM_CLIENT_ID, simControl, simulatorUrls, textOf,
  waitForConnectionStatus, waitUntil,
} from './app-harness.mjs';

const WAITING = 'CCP sign-in opened in your browser. ORVELLA is waiting securely for its local return.';

// Every stored answer is already stale, and no access token lasts the minute
// the host keeps in hand, so each sync has the host ask CCP for a new one.
const driver = appForFile({
  resetSimulator: true, simulatorSettings: { expiresOffsetSeconds: -60, accessTokenLifetimeSeconds: 60 },
});

after(async () => {
  setOpenerMode('follow');
  await simControl('DELETE', '/faults');
});

const openedUrls = () => readFileSync(openedUrlsFile, 'utf8').split('\n').filter(Boolean);
const alertText = () => textOf(driver, '.connection-panel [role="alert"]:not([hidden])');
const refreshStats = async (pilot) => (await simControl('GET', '/refresh-tokens')).pilots[pilot.id];

test('a 503 on the SSO metadata fails one attempt; the next press of CONNECT signs in', async () => {
  await simControl('POST', '/faults', {
    service: 'sso', path: '/.well-known/oauth-authorization-server', kind: 'server-error', status: 503, count: 1,
  });
  setOpenerMode('follow');
  await simControl('POST', '/settings', { nextPilot: Number(PILOTS.aura.id) });
  await openSection(driver, 'SETTINGS');
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, 'CCP SSO metadata is unavailable. Press CONNECT EVE CHARACTER to try again.');
  assert.equal(await alertText(), 'CCP SSO metadata is unavailable. Press CONNECT EVE CHARACTER to try again.');
  await saveScreenshot(driver, 'sign-in-failed');

  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));
  assert.equal(await alertText(), null);
});

test('an attempt abandoned in the browser does not hold the port: CONNECT again takes over', async () => {
  setOpenerMode('record');  // the player closes CCP's page without consenting
  await simControl('POST', '/settings', { nextPilot: Number(PILOTS.kade.id) });
  const openedBefore = openedUrls().length;
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, WAITING);
  // The stand-in browser reads its mode before it records the page, so the
  // next attempt may change the mode once the page is recorded.
  await waitUntil(() => openedUrls().length > openedBefore, 'the sign-in page to be opened');

  setOpenerMode('follow');
  await clickButton(driver, 'CONNECT EVE CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.kade.name));
  assert.equal(await textOf(driver, '.active-pilot-name'), PILOTS.kade.name);
});

test('a pilot whose token CCP revoked is marked SIGN IN AGAIN, is not retried, and reconnects', async () => {
  await simControl('POST', '/revoke', { characterId: Number(PILOTS.aura.id) });
  // Making Aura active starts her background sync, whose refresh CCP now refuses.
  await mouseClick(driver, await driver.findElement(By.xpath(`//button[contains(@class,"pilot-card")][contains(., "${PILOTS.aura.name}")]`)));
  const auraCard = `//button[contains(@class,"pilot-card")][contains(., "${PILOTS.aura.name}")]`;
  await waitUntil(async () => (await driver.findElements(By.xpath(`${auraCard}[contains(., "SIGN IN AGAIN")]`))).length === 1,
    "Aura's card to say SIGN IN AGAIN", 20000);
  assert.equal(await textOf(driver, '.active-pilot-identity .pilot-sign-in-again'), 'SIGN IN AGAIN');
  assert.equal(await textOf(driver, '.connection-panel .data-badge'), 'UNAVAILABLE');
  assert.equal((await refreshStats(PILOTS.aura)).refused, 1);
  // SETTINGS, the footer and the status dot agree: she is not connected.
  await waitForConnectionStatus(driver,
    `CCP no longer accepts the stored sign-in of ${PILOTS.aura.name}. Sign in again and choose ${PILOTS.aura.name} on CCP’s page to reconnect.`);
  assert.match(await textOf(driver, '.pilot-squad-footer'), /^EVE SIGN-IN LAPSED\s+v/);
  assert.equal(await driver.executeScript('return document.querySelectorAll(".pulse.connected").length'), 0);
  await saveScreenshot(driver, 'pilot-lapsed');

  // Switching away and back starts her sync again, but the dead token is not sent again.
  await mouseClick(driver, await driver.findElement(By.xpath(`//button[contains(@class,"pilot-card")][contains(., "${PILOTS.kade.name}")]`)));
  await waitUntil(async () => (await textOf(driver, '.active-pilot-name')) === PILOTS.kade.name, 'Kade to be active');
  await mouseClick(driver, await driver.findElement(By.xpath(auraCard)));
  await waitUntil(async () => (await textOf(driver, '.active-pilot-name')) === PILOTS.aura.name, 'Aura to be active');
  // Her sync would send the token within moments of her becoming active.
  await holdsFor(async () => (await refreshStats(PILOTS.aura)).refused === 1, 'the refused token not being sent again', 2000);
  assert.equal((await refreshStats(PILOTS.aura)).refused, 1, 'the refused token was sent again');

  // The bar leads to the reconnect, focused; signing in again replaces the stored token.
  await mouseClick(driver, await driver.findElement(By.css('.active-pilot-identity .pilot-sign-in-again')));
  await waitUntil(async () => (await driver.executeScript('return document.activeElement.innerText.trim()'))
    === 'RECONNECT SELECTED CHARACTER', 'the reconnect button to take focus');
  await simControl('POST', '/settings', { nextPilot: Number(PILOTS.aura.id) });
  await clickButton(driver, 'RECONNECT SELECTED CHARACTER');
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.aura.name));
  await waitUntil(async () => (await driver.findElements(By.xpath(`${auraCard}[contains(., "SIGN IN AGAIN")]`))).length === 0,
    "Aura's card to drop SIGN IN AGAIN");
  assert.equal(await textOf(driver, '.active-pilot-identity .pilot-sign-in-again'), null);
  assert.equal(await textOf(driver, '.connection-panel .data-badge'), 'LIVE DATA');
  assert.match(await textOf(driver, '.pilot-squad-footer'), /^EVE CONNECTED\s+v/);
});

test('disconnect asks, naming the pilot; the keyring item goes and CCP refuses the revoked token', async () => {
  await waitUntil(async () => (await refreshStats(PILOTS.aura)).active === 1, "Aura's one live token at CCP");

  await disconnectPilot(driver, PILOTS.aura);
  await waitForConnectionStatus(driver, connectedSentence(PILOTS.kade.name));
  const gone = await hostAccess(driver, PILOTS.aura);
  assert.equal(gone.error, 'No protected EVE connection was found. Connect the character again in Settings.',
    "Aura's refresh token is still in the keyring");

  assert.equal((await refreshStats(PILOTS.aura)).active, 0, 'CCP still holds a live token for Aura');
  const last = (await issuedTokens(PILOTS.aura)).refresh.at(-1);
  const refused = await fetch(`${simulatorUrls().sso}/v2/oauth/token`, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: last, client_id: SIM_CLIENT_ID }),
  });
  assert.equal(refused.status, 400);
  assert.equal((await refused.json()).error, 'invalid_grant');
});

// CHARACTERS in the real window against the simulator: Aura Vesper's identity
// with corporation and alliance, her skill total and training; Kade Orlan's
// identity without an alliance; Tamsin Rook's corporation and a queue whose
// finished head ESI still lists.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  closeTourIfOpen, openSection, PILOTS, resetSimulator, saveScreenshot, signIn, startOnShell, textOf, waitUntil,
} from './app-harness.mjs';

let driver;

before(async () => {
  await resetSimulator();
  driver = await startOnShell();
  await closeTourIfOpen(driver);
});

after(async () => {
  await driver?.quit();
});

const affiliation = () => textOf(driver, '.live-character-hero .character-affiliation');

test('Aura sees her identity, skill total and training', async () => {
  await signIn(driver, PILOTS.aura);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await affiliation()) === 'Vesper Deep Industries [VDI] · Orvella Test Alliance [OTA]',
    'the identity line', 20000);
  await waitUntil(async () => (await textOf(driver, '.character-skills-badge')) !== null, 'the skills panel', 20000);
  assert.equal(await textOf(driver, '.live-character-hero h2'), 'Aura Vesper');
  assert.equal(await textOf(driver, '.page-header .data-badge'), 'LIVE DATA');
  assert.match(await textOf(driver, '.character-summary'), /TOTAL SKILL POINTS\s+3\.7M/);
  assert.match(await textOf(driver, '.character-skills-badge'), /^TOP \d+ BY LEVEL$/);
  await driver.executeAsyncScript('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 250)))');
  await saveScreenshot(driver, 'characters');
});

test('Kade has no alliance part', async () => {
  await signIn(driver, PILOTS.kade);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await affiliation()) === 'Orlan Salvage Collective [ORSC]', 'Kade\'s identity line', 20000);
});

test('Tamsin\'s corporation and a card that skips the finished head of the queue', async () => {
  await signIn(driver, PILOTS.tamsin);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await affiliation()) === 'Rook Freight Cooperative [RFCO]', 'Tamsin\'s identity line', 20000);
  await waitUntil(async () => (await textOf(driver, '.character-training h2')) !== null, 'the training card', 20000);
  assert.equal(await textOf(driver, '.character-training h2'), 'Gallente Battlecruiser');
  assert.match(await textOf(driver, '.character-summary'), /SKILLS IN QUEUE\s+2/);
});


// CHARACTERS in the real window against the simulator: Aura Vesper's identity
// with corporation and alliance, her skill total and training; Kade Orlan's
// identity without an alliance; Tamsin Rook's corporation without a ticker and
// a queue whose finished head ESI still lists.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appForFile, openSection, PILOTS, saveScreenshot, signIn, textOf, waitUntil } from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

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
  await saveScreenshot(driver, 'characters');
});

test('Kade has no alliance part', async () => {
  await signIn(driver, PILOTS.kade);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await affiliation()) === 'Orlan Salvage Collective [ORSC]', 'Kade\'s identity line', 20000);
});

test('Tamsin\'s corporation has no ticker and her card skips the finished head of the queue', async () => {
  await signIn(driver, PILOTS.tamsin);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await affiliation()) === 'Rook Freight Cooperative', 'Tamsin\'s identity line', 20000);
  await waitUntil(async () => (await textOf(driver, '.character-training h2')) !== null, 'the training card', 20000);
  assert.equal(await textOf(driver, '.character-training h2'), 'Gallente Battlecruiser');
  assert.match(await textOf(driver, '.character-summary'), /SKILLS IN QUEUE\s+2/);
});


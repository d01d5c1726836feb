// CHARACTERS in the real window against the simulator: Aura Vesper's identity
// with corporation and alliance, her skill total and training, her full sheet,
// queue and attributes; Kade Orlan's identity without an alliance; Tamsin
// Rook's corporation and a queue whose finished head ESI still lists.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { appForFile, mouseClick, openSection, PILOTS, saveScreenshot, signIn, textOf, waitUntil } from './app-harness.mjs';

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
  assert.match(await textOf(driver, '.character-summary'), /TOTAL SKILL POINTS\s+3\.6M/);
  assert.match(await textOf(driver, '.character-skills-badge'), /^TOP \d+ BY LEVEL$/);
  await saveScreenshot(driver, 'characters');
});

test('Aura\'s full sheet: every skill by group behind a filter, the whole queue with its end, her attributes', async () => {
  await waitUntil(async () => (await textOf(driver, '.character-sheet .character-skills-badge')) !== null, 'the sheet', 20000);
  assert.match(await textOf(driver, '.character-sheet .character-skills-badge'), /^30 SKILLS IN \d+ GROUPS$/);
  const groups = await driver.executeScript(`return [...document.querySelectorAll('.character-sheet details')]
    .map((d) => [d.querySelector('.sheet-group-name').innerText, d.querySelector('.sheet-group-figures').innerText, d.open])`);
  assert.ok(groups.length >= 5 && groups.every(([, , open]) => !open), JSON.stringify(groups));
  assert.ok(groups.some(([name, figures]) => name === 'Spaceship Command' && /^\d+ skills · [\d.]+[KM] SP$/.test(figures)));

  const queue = await driver.executeScript(`return [...document.querySelectorAll('.character-queue-list li')]
    .map((li) => [li.querySelector('.queue-skill').innerText, li.querySelector('.queue-state').innerText])`);
  assert.deepEqual(queue, [['Exhumers 4', 'TRAINING'], ['Capital Industrial Ships 2', 'QUEUED'], ['Large Energy Turret 4', 'QUEUED']]);
  assert.match(await textOf(driver, '.character-queue-end'), /^Queue ends .+\.$/);
  assert.match(await textOf(driver, '.character-attributes'), /PERCEPTION\s+27/);
  assert.match(await textOf(driver, '.character-rates'),
    /Perception \+ Willpower\s+2,250\s+Capital Industrial Ships, Large Energy Turret\s+Willpower \+ Perception\s+2,070\s+Exhumers/);

  const filter = await driver.findElement(By.css('.character-sheet-filter input'));
  await mouseClick(driver, filter);
  await driver.actions().sendKeys('mining').perform();
  await waitUntil(async () => (await driver.executeScript(
    'return [...document.querySelectorAll(".character-sheet details")].every((d) => d.open)')), 'the matching groups open');
  const found = await driver.executeScript(`return [...document.querySelectorAll('.sheet-skill-list li span:first-child')].map((el) => el.innerText)`);
  assert.ok(found.includes('Mining') && found.includes('Mining Frigate') && found.every((name) => /mining/i.test(name)), found.join(', '));
  await saveScreenshot(driver, 'characters-sheet');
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


// The welcome tour: due on first start, stepped with NEXT and BACK, finished
// for good by ENTER ORVELLA, replayed from SETTINGS and closed by its X.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  afterPaint, appForFile, buttonNamed, clickButton, mouseClick, openSection, textOf, waitUntil,
} from './app-harness.mjs';

const STEPS = [
  ['WELCOME TO ORVELLA', 'A player-built operations companion for New Eden'],
  ['YOUR ACCOUNT STAYS YOURS', 'Connect through official EVE SSO'],
  ['YOUR PILOT SQUAD', 'Switch characters without digging through Settings'],
  ['REAL DATA, EXPLAINED', 'Know where every answer came from'],
  ['EXPLORE NEW EDEN', 'Choose an activity, then build an operation'],
];

const driver = appForFile({ keepTour: true });

const tourOpen = async () => (await driver.findElements(By.css('.welcome-tour[role="dialog"]'))).length === 1;

async function shownStep() {
  return driver.executeScript(`
    const tour = document.querySelector('.welcome-tour');
    const next = [...tour.querySelectorAll('button')].map((b) => b.innerText.trim()).filter((t) => t === 'NEXT' || t === 'ENTER ORVELLA');
    return {
      eyebrow: tour.querySelector('.eyebrow').innerText.trim(),
      title: tour.querySelector('h2').innerText.trim(),
      count: tour.querySelector('.welcome-tour-count').innerText.trim(),
      lit: tour.querySelectorAll('.welcome-tour-segment.lit').length,
      backDisabled: [...tour.querySelectorAll('button')].find((b) => b.innerText.trim() === 'BACK').disabled,
      forward: next,
    };`);
}

function expectedStep(index) {
  return {
    eyebrow: STEPS[index][0],
    title: STEPS[index][1],
    count: `${index + 1} / 5`,
    lit: index + 1,
    backDisabled: index === 0,
    forward: [index === 4 ? 'ENTER ORVELLA' : 'NEXT'],
  };
}

const storedVersion = () => driver.executeScript('return localStorage.getItem("orvella-onboarding-version")');

test('the first start shows the tour; NEXT and BACK step through it; ENTER ORVELLA ends it for good', async () => {
  assert.equal(await tourOpen(), true, 'the tour is due on first start');
  assert.equal(await storedVersion(), null);
  assert.deepEqual(await shownStep(), expectedStep(0));

  for (let index = 1; index < STEPS.length; index += 1) {
    await clickButton(driver, 'NEXT');
    assert.deepEqual(await shownStep(), expectedStep(index));
  }
  await clickButton(driver, 'BACK');
  assert.deepEqual(await shownStep(), expectedStep(3));
  await clickButton(driver, 'NEXT');
  assert.deepEqual(await shownStep(), expectedStep(4));

  await clickButton(driver, 'ENTER ORVELLA');
  await waitUntil(async () => !(await tourOpen()), 'the tour to close');
  assert.equal(await storedVersion(), '1');

  await driver.navigate().refresh();
  await waitUntil(async () => (await driver.findElements(By.css('.app-shell'))).length === 1, 'the shell after reload');
  // The shell decides about the tour in its first drawing.
  await afterPaint(driver);
  assert.equal(await tourOpen(), false, 'a completed tour stays closed after a reload');
  assert.equal(await textOf(driver, '.icon-rail button.active'), 'COMMAND');
});

test('SETTINGS replays the tour from its first step; the close button ends it', async () => {
  await openSection(driver, 'SETTINGS');
  for (let round = 0; round < 2; round += 1) {
    await clickButton(driver, 'REPLAY WELCOME & TUTORIAL');
    await waitUntil(tourOpen, 'the replayed tour');
    assert.deepEqual(await shownStep(), expectedStep(0), `replay ${round + 1} starts at step 1`);
    await clickButton(driver, 'NEXT');
    assert.deepEqual(await shownStep(), expectedStep(1));
    await mouseClick(driver, await driver.findElement(By.css('button[aria-label="Close introduction"]')));
    await waitUntil(async () => !(await tourOpen()), 'the tour to close');
    assert.equal(await storedVersion(), '1');
  }
  // The shell underneath kept its place.
  assert.equal(await textOf(driver, '.icon-rail button.active'), 'SETTINGS');
  assert.ok(await buttonNamed(driver, 'CONNECT EVE CHARACTER'));
});

test('the open tour is a modal: Tab never leaves it, and focus returns to REPLAY when it closes', async () => {
  await clickButton(driver, 'REPLAY WELCOME & TUTORIAL');
  await waitUntil(tourOpen, 'the replayed tour');
  assert.equal(await driver.executeScript('return document.querySelector(".welcome-tour").getAttribute("aria-modal")'), 'true');
  const focusInside = () => driver.executeScript(
    'const el = document.activeElement; return { inside: !!el.closest(".welcome-tour"), what: el.outerHTML.slice(0, 80) }');
  for (let presses = 1; presses <= 8; presses += 1) {
    await driver.actions().sendKeys(Key.TAB).perform();
    const focus = await focusInside();
    assert.ok(focus.inside, `Tab press ${presses} left the tour for ${focus.what}`);
  }
  // Enter on whatever has focus acts inside the tour, never on the rail behind it.
  await driver.actions().sendKeys(Key.ENTER).perform();
  assert.equal(await textOf(driver, '.icon-rail button.active'), 'SETTINGS');

  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitUntil(async () => !(await tourOpen()), 'the tour to close on Escape');
  assert.equal(await driver.executeScript('return document.activeElement.innerText.trim()'), 'REPLAY WELCOME & TUTORIAL');
});

// FEEDBACK in the real window against the simulator's pilots: Aura Vesper
// (3.6M SP) unlocks the form, saves a report and copies it through the X
// clipboard; Kade Orlan (799,665 SP) sees the form locked and the report kept.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, buttonNamed, mouseClick, openSection, PILOTS, saveScreenshot, signIn, textOf, waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

const fieldNamed = (label) => driver.findElement(
  By.xpath(`//label[./span[starts-with(normalize-space(.), "${label}")]]/*[self::input or self::textarea or self::select]`));

async function typeInto(element, text) {
  await mouseClick(driver, element);
  await driver.actions().sendKeys(text).perform();
}

// Counts are shown in the web view's locale grouping (none under a POSIX locale).
const grouped = (value) => driver.executeScript('return arguments[0].toLocaleString()', value);

async function openFeedbackAndWaitFor(state) {
  await openSection(driver, 'FEEDBACK');
  await waitUntil(async () => (await textOf(driver, '.eligibility-state')) === state, `the check to read ${state}`, 20000);
}

test('an eligible pilot saves a report and copies its text', async () => {
  await signIn(driver, PILOTS.aura);
  await openFeedbackAndWaitFor('BETA FEEDBACK UNLOCKED');
  assert.equal(await textOf(driver, '.eligibility-line'), `Aura Vesper qualifies with ${await grouped(3550345)} skill points.`);
  assert.equal(await textOf(driver, '.page-header .data-badge'), 'LIVE DATA');

  await typeInto(await fieldNamed('SHORT TITLE'), 'Route list loses its place');
  await typeInto(await fieldNamed('WHAT HAPPENED'), 'After a refresh the route list scrolls back to the top.');
  await mouseClick(driver, await buttonNamed(driver, 'SAVE FEEDBACK'));
  await waitUntil(async () => /saved on this device/.test(await textOf(driver, '.log-notice') ?? ''), 'the save confirmation');

  await mouseClick(driver, await buttonNamed(driver, 'COPY'));
  await waitUntil(async () => (await textOf(driver, '.log-notice')) === 'Feedback report copied. It contains no EVE credentials.',
    'the copy confirmation');
  const text = execFileSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8', timeout: 5000 });
  const lines = text.split('\n');
  assert.equal(lines[0], '## BUG: Route list loses its place');
  assert.equal(lines[2], '**Workspace:** COMMAND');
  assert.equal(lines[4], '**Tester:** Verified EVE pilot (name withheld)');
  assert.equal(lines[9], 'After a refresh the route list scrolls back to the top.');
  assert.deepEqual([lines[12], lines[15]], ['Not provided.', 'Not provided.']);
  assert.doesNotMatch(text, /90000001|3,?725,?025|eyJ/);
  await saveScreenshot(driver, 'feedback');
});

test('a pilot below the threshold sees the form locked and the saved report', async () => {
  await signIn(driver, PILOTS.kade);
  await openFeedbackAndWaitFor('FEEDBACK LOCKED');
  assert.equal(await textOf(driver, '.eligibility-line'),
    `${await grouped(1700335)} more skill points are required. The threshold is 2.5 million.`);
  assert.equal(await textOf(driver, '.feedback-lock'), 'VERIFY AN ELIGIBLE PILOT TO UNLOCK');
  assert.equal(await driver.executeScript('return document.querySelector(".feedback-form fieldset").disabled'), true);
  assert.equal(await textOf(driver, '.report-card:not(.sample) h3'), 'Route list loses its place');
  await driver.executeScript('window.scrollTo(0, 0)');
  await saveScreenshot(driver, 'feedback-locked');
});

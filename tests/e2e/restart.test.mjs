// What the player stored stays after a restart: the web profile lives under
// $XDG_DATA_HOME/com.orvella.companion, so a finished tour stays finished and
// preferences are kept.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { afterPaint, appForFile, clickButton, quitApp, requireEnv, startApp, waitUntil } from './app-harness.mjs';

const driver = appForFile({ keepTour: true });

const tourShown = async () => (await driver.findElements(By.css('.welcome-tour[role="dialog"]'))).length === 1;

test('a finished tour and stored preferences survive a restart', async () => {
  await waitUntil(tourShown, 'the tour on first start');
  for (let step = 1; step < 5; step += 1) await clickButton(driver, 'NEXT');
  await clickButton(driver, 'ENTER ORVELLA');
  await waitUntil(async () => !(await tourShown()), 'the tour to close');
  await driver.executeScript(
    'localStorage.setItem("orvella.preferences.v1", JSON.stringify({ compactMode: false, showWallets: true, preferredMarket: "Hek", favoriteShipIds: [] }))');
  await quitApp(driver);
  assert.ok(existsSync(join(requireEnv('XDG_DATA_HOME'), 'com.orvella.companion')), 'the web profile is on disk');

  await startApp(driver, { keepProfile: true, keepTour: true });
  const stored = await driver.executeScript(
    'return [localStorage.getItem("orvella-onboarding-version"), JSON.parse(localStorage.getItem("orvella.preferences.v1")).preferredMarket]');
  assert.deepEqual(stored, ['1', 'Hek']);
  // The shell decides about the tour in its first drawing, which has happened by now.
  await afterPaint(driver);
  assert.equal(await tourShown(), false);
});

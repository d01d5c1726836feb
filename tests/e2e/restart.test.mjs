// What the player stored stays after a restart: the web profile lives under
// $XDG_DATA_HOME/com.orvella.companion, so a finished tour stays finished and
// preferences are kept.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { appPids, clickButton, requireEnv, startOnShell, waitUntil } from './app-harness.mjs';

const tourShown = async (driver) => (await driver.findElements(By.css('.welcome-tour[role="dialog"]'))).length === 1;

test('a finished tour and stored preferences survive a restart', async () => {
  let driver = await startOnShell();
  try {
    await waitUntil(() => tourShown(driver), 'the tour on first start');
    for (let step = 1; step < 5; step += 1) await clickButton(driver, 'NEXT');
    await clickButton(driver, 'ENTER ORVELLA');
    await waitUntil(async () => !(await tourShown(driver)), 'the tour to close');
    await driver.executeScript(
      'localStorage.setItem("orvella.preferences.v1", JSON.stringify({ compactMode: false, showWallets: true, preferredMarket: "Hek", favoriteShipIds: [] }))');
  } finally {
    await driver.quit();
  }
  await waitUntil(() => appPids().length === 0, 'the first run to end');
  assert.ok(existsSync(join(requireEnv('XDG_DATA_HOME'), 'com.orvella.companion')), 'the web profile is on disk');

  driver = await startOnShell({ keepProfile: true });
  try {
    const stored = await driver.executeScript(
      'return [localStorage.getItem("orvella-onboarding-version"), JSON.parse(localStorage.getItem("orvella.preferences.v1")).preferredMarket]');
    assert.deepEqual(stored, ['1', 'Hek']);
    // Give the shell time to decide about the tour before saying it stayed closed.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await tourShown(driver), false);
  } finally {
    await driver.quit();
  }
});

// At the smallest window the app allows (1060 x 700) every rail button is on
// screen without scrolling the rail.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { appForFile, saveScreenshot, screenRect } from './app-harness.mjs';

const driver = appForFile({ windowSize: { width: 1060, height: 700 } });

test('all 16 rail buttons fit inside a 1060 x 700 window', async () => {
  const viewport = await driver.executeScript('return { width: innerWidth, height: innerHeight }');
  assert.ok(viewport.height <= 700, `the window is ${viewport.width} x ${viewport.height}`);
  const buttons = await driver.findElements(By.css('.rail-items .rail-item'));
  assert.equal(buttons.length, 16);
  await saveScreenshot(driver, 'rail-1060x700');
  const rail = await driver.executeScript(`const rail = document.querySelector(".rail-items");
    return { overflow: rail.scrollHeight - rail.clientHeight, scrolls: getComputedStyle(rail).overflowY }`);
  // A pixel of rounding under the zoom is no overflow.
  assert.ok(rail.overflow <= 1, `the rail overflows by ${rail.overflow} px`);
  assert.equal(rail.scrolls, 'hidden', 'the rail shows a scrollbar');
  for (const button of buttons) {
    const label = await button.getAttribute('aria-label');
    const rect = await screenRect(driver, button);
    assert.ok(rect, `${label} is covered or off screen`);
    assert.ok(rect.top >= 0 && rect.top + rect.height <= viewport.height + 0.5,
      `${label} reaches ${rect.top + rect.height} of ${viewport.height} px`);
  }
  // Nothing was scrolled to reach them.
  assert.equal(await driver.executeScript('return document.querySelector(".rail-items").scrollTop'), 0);
});

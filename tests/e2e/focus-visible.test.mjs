// Keyboard focus is visible (the 2 px cyan outline 2 px outside); a mouse
// click on the same kind of button leaves no ring.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';

import { appForFile, meanColour, mouseClick, saveScreenshotShowing, screenRect } from './app-harness.mjs';

const driver = appForFile({
  setup: async () => {
    // A fresh page, so that Tab starts at the top of the document rather than
    // where the tour's close button was clicked.
    await driver.navigate().refresh();
    await driver.wait(until.elementLocated(By.css('.app-shell')), 15000);
  },
});

const ringOf = (element) => driver.executeScript(`
  const el = arguments[0], style = getComputedStyle(el);
  return { style: style.outlineStyle, width: parseFloat(style.outlineWidth), color: style.outlineColor,
           offset: style.outlineOffset, focusVisible: el.matches(':focus-visible'), focused: el === document.activeElement };`,
element);

// Mean colour of the element's bottom screen row, where the 2 px outline is
// painted: rail buttons draw it just inside their edge, because the rail's
// scroll box would clip a ring set outside.
// On a busy machine the snapshot can lag the page by seconds (it may still show
// the page before a reload), so a snapshot that lacks `expected` is taken again
// for a while before the colour counts.
async function colourBelow(element, shotName, expected = () => true) {
  const rect = await screenRect(driver, element);
  const row = rect.top + rect.height - 1 * rect.zoom;
  const colourIn = (file) => meanColour(file, { left: rect.left + 6, top: row, width: rect.width - 12, height: 1 });
  return colourIn(await saveScreenshotShowing(driver, shotName, (file) => expected(colourIn(file)), 10000));
}

const looksCyan = ([r, g, b]) => g > 120 && b > 120 && r < g - 60;

test('Tab reaches the rail buttons and draws the cyan focus outline', async () => {
  const seen = [];
  for (let presses = 0; presses < 2; presses += 1) {
    await driver.actions().sendKeys(Key.TAB).perform();
    seen.push(await driver.executeScript(
      'const el = document.activeElement; return el.closest(".icon-rail") ? el.getAttribute("aria-label") : el.outerHTML.slice(0, 80)'));
  }
  assert.deepEqual(seen, ['ORVELLA Command', 'COMMAND'], 'the brand button, then the first section');

  const command = await driver.switchTo().activeElement();
  const ring = await ringOf(command);
  // WebKit reports the width after snapping the zoomed 2 px to whole device pixels.
  assert.ok(Math.abs(ring.width * 1.07 - 2) < 0.2, `outline width ${ring.width}`);
  assert.deepEqual({ ...ring, width: undefined },
    { style: 'solid', width: undefined, color: 'rgba(87, 220, 233, 0.76)', offset: '-2px', focusVisible: true, focused: true });
  const painted = await colourBelow(command, 'focus-keyboard', looksCyan);
  assert.ok(looksCyan(painted), `no cyan ring below the focused button: rgb(${painted})`);
});

test('a mouse click on a rail button shows no focus ring', async () => {
  const map = await driver.findElement(By.css('.icon-rail button[aria-label="MAP"]'));
  await mouseClick(driver, map);
  await driver.wait(async () => (await driver.findElements(By.css('.icon-rail button.active[aria-label="MAP"]'))).length === 1, 5000);
  const ring = await ringOf(map);
  assert.equal(ring.style, 'none');
  assert.equal(ring.focusVisible, false);
  assert.equal(await driver.executeScript(
    'return document.activeElement === document.body || !document.activeElement.matches(":focus-visible")'), true);
  await driver.actions().move({ x: 900, y: 500, origin: 'viewport' }).perform();  // no hover colour either
  const painted = await colourBelow(map, 'focus-mouse');
  assert.ok(!looksCyan(painted), `a ring is painted after a mouse click: rgb(${painted})`);
});

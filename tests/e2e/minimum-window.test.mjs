// needs: ccp-sim
// At the smallest window the app allows (1060 x 700), with a pilot signed in,
// every one of the sixteen workspaces fits the width left beside the rail and
// the squad: nothing reaches past the page's right edge or is cut off there.
// Each workspace leaves a screenshot.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { appForFile, openSection, PILOTS, saveScreenshot, sleep, waitUntil } from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, signIn: PILOTS.aura, windowSize: { width: 1060, height: 700 } });

// Live reads fill a workspace's tables a moment after it opens: waits until
// its text has stayed the same for a little while.
async function untilSettled(label) {
  let last = null;
  await waitUntil(async () => {
    const now = await driver.executeScript('return document.querySelector(".dashboard")?.innerText ?? ""');
    const same = now === last;
    last = now;
    if (!same) await sleep(300);
    return same;
  }, `${label} to settle`, 15000);
}

// What sticks out past the workspace page's right edge, leaving out what sits
// in a box that scrolls sideways on purpose; and whether the page scrolls sideways.
const overflowOf = (driver) => driver.executeScript(`
  const page = document.querySelector('.dashboard');
  const edge = page.getBoundingClientRect().right;
  const scrollsAcross = (node) => /auto|scroll/.test(getComputedStyle(node).overflowX);
  const out = [];
  for (const node of page.querySelectorAll('*')) {
    const rect = node.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0 || rect.right <= edge + 1) continue;
    let inScroller = false;
    for (let up = node.parentElement; up && up !== page; up = up.parentElement) if (scrollsAcross(up)) { inScroller = true; break; }
    if (inScroller) continue;
    const name = node.tagName.toLowerCase() + (node.className && typeof node.className === 'string' ? '.' + node.className.trim().split(/\\s+/).join('.') : '');
    out.push(name + ' by ' + (rect.right - edge).toFixed(1));
    if (out.length >= 5) break;
  }
  let sideways = [];
  for (let up = page; up; up = up.parentElement) {
    if (up.scrollWidth > up.clientWidth + 1 && scrollsAcross(up)) sideways.push(up.tagName.toLowerCase() + '.' + up.className);
  }
  return { out, sideways };`);

test('all 16 workspaces fit a 1060 x 700 window', async () => {
  const viewport = await driver.executeScript('return { width: innerWidth, height: innerHeight }');
  assert.ok(viewport.width <= 1060 && viewport.height <= 700, `the window is ${viewport.width} x ${viewport.height}`);
  const labels = [];
  for (const button of await driver.findElements(By.css('.icon-rail .rail-item'))) labels.push(await button.getAttribute('aria-label'));
  assert.equal(labels.length, 16);
  const clipped = [];
  for (const label of labels) {
    await openSection(driver, label);
    await driver.wait(async () => (await driver.findElements(By.css('.dashboard'))).length === 1, 5000, `${label} to draw`);
    await untilSettled(label);
    await saveScreenshot(driver, `minimum-${label.toLowerCase().replace(/\W+/g, '-')}`);
    const { out, sideways } = await overflowOf(driver);
    if (out.length || sideways.length) clipped.push(`${label}: ${[...out, ...sideways.map((s) => `scrolls sideways: ${s}`)].join(', ')}`);
  }
  assert.deepEqual(clipped, [], 'workspaces cut at 1060 x 700');
});

// Screenshots of the tour, COMMAND and SETTINGS with a pilot connected, and
// the frame they must show: the 374 px sidebar (rail and squad), the
// active-pilot bar and the dark theme.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  appForFile, closeTourIfOpen, meanColour, openSection, PILOTS, saveScreenshotShowing, screenRect, signIn, textOf,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, keepTour: true, windowSize: { width: 1440, height: 900 } });

const brightness = ([r, g, b]) => (r + g + b) / 3;

async function frameMetrics() {
  return driver.executeScript(`
    const px = (el, prop) => getComputedStyle(el)[prop];
    const q = (css) => document.querySelector(css);
    return {
      sidebar: [Math.round(parseFloat(px(q('.ops-sidebar'), 'width'))) + 'px', px(q('.ops-sidebar'), 'position'), px(q('.ops-sidebar'), 'backgroundColor')],
      // Widths are reported after the zoom's rounding to device pixels.
      columns: px(q('.ops-sidebar'), 'gridTemplateColumns').split(' ').map((w) => Math.round(parseFloat(w)) + 'px'),
      zoom: px(q('.app-shell'), 'zoom'),
      bar: [px(q('.active-pilot-bar'), 'position'), q('.active-pilot-bar').innerText.includes('ACTIVE PILOT')],
      page: px(document.documentElement, 'backgroundColor'),
      railButtons: document.querySelectorAll('.icon-rail .rail-item').length,
    };`);
}

// The sidebar is painted 374 px x 1.07 wide at the left edge; right of it is
// the content. The picture of the frame is taken until it shows that (WebKit's
// snapshot can show stale fixed and sticky layers for a moment after a scroll).
async function assertFrameShown(name) {
  const sidebar = await screenRect(driver, await driver.findElement(By.css('.ops-sidebar')));
  assert.ok(Math.abs(sidebar.left) < 1 && Math.abs(sidebar.width - 374 * 1.07) < 2, JSON.stringify(sidebar));
  const problems = (file) => {
    const wholeShot = meanColour(file, { left: 0, top: 0, width: 1440, height: 900 });
    const sidebarShot = meanColour(file, { left: 0, top: 0, width: sidebar.width, height: 900 });
    return [
      ...(brightness(wholeShot) < 60 ? [] : [`the screenshot is not dark: rgb(${wholeShot})`]),
      ...(brightness(sidebarShot) < 60 ? [] : [`the sidebar is not dark: rgb(${sidebarShot})`]),
    ];
  };
  const file = await saveScreenshotShowing(driver, name, (shot) => problems(shot).length === 0);
  assert.deepEqual(problems(file), []);
}

test('the tour is drawn over the frame on first start', async () => {
  const tour = await screenRect(driver, await driver.findElement(By.css('.welcome-tour')));
  assert.ok(tour && tour.width > 500, 'the tour dialog is on screen');
  const backdropOf = (file) => meanColour(file, { left: 0, top: 0, width: 300, height: 900 });
  const file = await saveScreenshotShowing(driver, 'welcome-tour', (shot) => brightness(backdropOf(shot)) < 40);
  const backdrop = backdropOf(file);
  assert.ok(brightness(backdrop) < 40, `the backdrop is not dark: rgb(${backdrop})`);
  await closeTourIfOpen(driver);
});

test('COMMAND and SETTINGS show the sidebar, the squad and the active-pilot bar on the dark theme', async () => {
  await signIn(driver, PILOTS.aura);
  assert.deepEqual(await frameMetrics(), {
    sidebar: ['374px', 'fixed', 'rgb(7, 16, 24)'],
    columns: ['126px', '248px'],
    zoom: '1.07',
    bar: ['sticky', true],
    page: 'rgb(5, 12, 18)',
    railButtons: 16,
  });
  assert.equal(await textOf(driver, '.pilot-card.active .pilot-card-name'), PILOTS.aura.name);

  await driver.executeScript('window.scrollTo(0, 0)');
  await assertFrameShown('settings');

  await openSection(driver, 'COMMAND');
  await driver.executeScript('window.scrollTo(0, 0)');
  assert.equal(await textOf(driver, '.active-pilot-name'), PILOTS.aura.name);
  await assertFrameShown('frame-command');
});

// needs: ccp-sim
// MAP in the real app: the picture's three security colours, a real pointer
// click picking the system drawn under it (through the shell's zoom), the
// wheel's limits, a drag that pans without selecting, FIND SYSTEM, and a home
// that survives a restart.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile,
  clickButton,
  mouseClick,
  openSection,
  restartApp,
  saveScreenshot,
  saveScreenshotShowing,
  screenRect,
  textOf,
  waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

const systems = JSON.parse(readFileSync(new URL('../../ui/static/data/systems.json', import.meta.url), 'utf8'))
  .map(([id, name, security, regionId, x, y]) => ({ id, name, security, regionId, x, y }));
const bounds = {
  minX: Math.min(...systems.map((s) => s.x)), maxX: Math.max(...systems.map((s) => s.x)),
  minY: Math.min(...systems.map((s) => s.y)), maxY: Math.max(...systems.map((s) => s.y)),
};
const project = (system, width, height, { zoom, panX, panY }) => {
  const scale = Math.min(width / (bounds.maxX - bounds.minX), height / (bounds.maxY - bounds.minY)) * 0.88 * zoom;
  return {
    x: (system.x - (bounds.minX + bounds.maxX) / 2) * scale + width / 2 + panX,
    y: -(system.y - (bounds.minY + bounds.maxY) / 2) * scale + height / 2 + panY,
  };
};

const canvasView = async () => {
  const [zoom, pan] = await driver.executeScript(
    'const c = document.querySelector(".map-canvas"); return [c.dataset.zoom, c.dataset.pan]');
  const [panX, panY] = pan.split(',').map(Number);
  return { zoom: Number(zoom), panX, panY };
};
const canvasSize = () => driver.executeScript(
  'const c = document.querySelector(".map-canvas"); return { width: c.clientWidth, height: c.clientHeight }');
const selectedName = () => textOf(driver, '.map-system-name');

async function typeInto(css, text) {
  await mouseClick(driver, await driver.findElement(By.css(css)));
  await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(text).perform();
}

async function findSystem(name) {
  await typeInto('#map-find', name);
  const option = await driver.wait(async () => {
    const found = await driver.findElements(By.xpath(
      `//ul[@aria-label="FIND SYSTEM suggestions"]//button[span[1][normalize-space(.)="${name}"]]`));
    return found[0];
  }, 5000, `the suggestion ${name}`);
  await mouseClick(driver, option);
  await waitUntil(async () => (await selectedName()) === name, `${name} to be selected`);
}

// Share of the region's pixels within 40 of the colour on every channel.
function colourShare(file, rect, hex) {
  const target = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const geometry = `${Math.round(rect.width)}x${Math.round(rect.height)}+${Math.round(rect.left)}+${Math.round(rect.top)}`;
  const raw = execFileSync('convert', [file, '-crop', geometry, '+repage', '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 26 });
  let near = 0;
  for (let i = 0; i < raw.length; i += 3) {
    if (Math.abs(raw[i] - target[0]) <= 40 && Math.abs(raw[i + 1] - target[1]) <= 40 && Math.abs(raw[i + 2] - target[2]) <= 40) near += 1;
  }
  return near;
}

test('MAP: colours, pointer picking, wheel, drag, FIND SYSTEM and a home kept across a restart', async () => {
  await openSection(driver, 'MAP');
  await waitUntil(async () => (await textOf(driver, '.map-workspace .data-badge')) === 'LIVE DATA', 'the live snapshot');
  assert.equal(await selectedName(), 'Brapelille');
  assert.equal(await textOf(driver, '.map-route-box .map-box-title'), '18 jumps');

  const canvas = await driver.findElement(By.css('.map-canvas'));
  await driver.executeScript('window.scrollTo(0, 0)');
  const rect = await screenRect(driver, canvas);
  assert.ok(rect, 'the canvas is on screen');
  const securityColours = ['#42d8b3', '#d9a652', '#ef6e76'];
  const file = await saveScreenshotShowing(driver, 'map',
    (shot) => securityColours.every((colour) => colourShare(shot, rect, colour) >= 20));
  for (const colour of securityColours) {
    assert.ok(colourShare(file, rect, colour) >= 20, `${colour} is drawn on the map`);
  }

  // A real click on a system drawn alone in the right third of the canvas.
  const size = await canvasSize();
  const scale = rect.width / size.width;
  const points = systems.map((system) => ({ system, ...project(system, size.width, size.height, { zoom: 1, panX: 0, panY: 0 }) }));
  const alone = points.find((p) => p.x > (size.width * 2) / 3 && p.x < size.width - 20 && p.y > 20 && p.y < size.height - 20
    && p.system.name !== 'Brapelille'
    && points.every((q) => q === p || Math.hypot(q.x - p.x, q.y - p.y) > 4));
  assert.ok(alone, 'a system in the right third with no other within 4 px');
  const press = { x: Math.round(rect.left + alone.x * scale), y: Math.round(rect.top + alone.y * scale) };
  await driver.actions().move({ ...press, origin: 'viewport' }).click().perform();
  await waitUntil(async () => (await selectedName()) === alone.system.name, `${alone.system.name} to be selected`);

  // A drag pans by the pointer's movement in canvas pixels and selects nothing.
  const before = await canvasView();
  const start = { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + rect.height / 2) };
  let actions = driver.actions().move({ ...start, origin: 'viewport' }).press();
  for (let step = 1; step <= 8; step += 1) actions = actions.move({ x: start.x + step * 10, y: start.y + step * 5, origin: 'viewport' });
  await actions.release().perform();
  const dragged = await canvasView();
  assert.ok(Math.abs(dragged.panX - before.panX - 80 / scale) < 1.5, `pan x moved ${dragged.panX - before.panX}`);
  assert.ok(Math.abs(dragged.panY - before.panY - 40 / scale) < 1.5, `pan y moved ${dragged.panY - before.panY}`);
  assert.equal(await selectedName(), alone.system.name);

  // The wheel zooms by steps within 0.45 and 8 and never scrolls the page.
  const wheel = (deltaY, times) => driver.executeScript(`
    const canvas = document.querySelector('.map-canvas');
    const y = window.scrollY;
    let prevented = true;
    for (let i = 0; i < arguments[1]; i += 1) {
      const event = new WheelEvent('wheel', { deltaY: arguments[0], bubbles: true, cancelable: true });
      canvas.dispatchEvent(event);
      prevented = prevented && event.defaultPrevented;
    }
    return { prevented, scrolled: window.scrollY !== y };`, deltaY, times);
  assert.deepEqual(await wheel(-120, 30), { prevented: true, scrolled: false });
  await waitUntil(async () => (await canvasView()).zoom === 8, 'zoom 8');
  await wheel(0, 1);
  assert.equal((await canvasView()).zoom, 8);
  await wheel(120, 40);
  await waitUntil(async () => (await canvasView()).zoom === 0.45, 'zoom 0.45');

  // FIND SYSTEM selects and centres the system at zoom 2.5.
  await findSystem('Amarr');
  const found = await canvasView();
  assert.equal(found.zoom, 2.5);
  const amarr = project(systems.find((s) => s.name === 'Amarr'), size.width, size.height, found);
  assert.ok(Math.abs(amarr.x - size.width / 2) < 0.5 && Math.abs(amarr.y - size.height / 2) < 0.5, 'Amarr is centred');

  await findSystem('Jita');
  await clickButton(driver, 'SET JITA AS HOME');
  await driver.wait(async () => (await driver.findElements(By.xpath('//button[normalize-space(.)="USE HOME: Jita"]'))).length === 1,
    5000, 'the home button');
  await driver.executeScript('document.querySelector(".map-intelligence").scrollIntoView({ block: "end" })');
  await saveScreenshot(driver, 'map-panels');

  await restartApp(driver);
  await openSection(driver, 'MAP');
  await waitUntil(async () => (await selectedName()) !== null, 'the map');
  assert.equal(await driver.executeScript('return document.querySelector("#map-from").value'), 'Jita');
  assert.equal(await selectedName(), 'Brapelille');
  assert.equal(await textOf(driver, '.map-route-box p:last-child'), 'Jita → Jita');
});

// needs: ccp-sim
// MAP in the real app: the picture's three security colours, real pointer
// clicks picking the systems drawn under them in a crowded area (through the
// shell's zoom), the wheel's limits, a drag that pans without selecting, FIND
// SYSTEM drawing the picture round the found system, and a home that survives
// a restart.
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
// The content box the map is drawn for, to the fraction of a pixel.
const canvasSize = () => driver.executeScript(`const c = document.querySelector('.map-canvas');
  const r = c.getBoundingClientRect(), s = getComputedStyle(c);
  return { width: r.width - parseFloat(s.borderLeftWidth) - parseFloat(s.borderRightWidth),
    height: r.height - parseFloat(s.borderTopWidth) - parseFloat(s.borderBottomWidth) }`);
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

// Where the canvas' picture is painted in the viewport: the content box's
// painted origin and the painted size of one canvas pixel. The backing store
// (whole device pixels) is stretched over the content box.
const drawnPlacement = () => driver.executeScript(`
  const canvas = document.querySelector('.map-canvas');
  let zoom = 1;
  for (let node = canvas; node; node = node.parentElement) zoom *= Number(getComputedStyle(node).zoom) || 1;
  const r = canvas.getBoundingClientRect();
  const style = getComputedStyle(canvas);
  const border = (side) => parseFloat(style['border' + side + 'Width']) || 0;
  const contentWidth = r.width - border('Left') - border('Right');
  const contentHeight = r.height - border('Top') - border('Bottom');
  return {
    left: (r.left + scrollX) * zoom - scrollX + border('Left') * zoom,
    top: (r.top + scrollY) * zoom - scrollY + border('Top') * zoom,
    scaleX: zoom * devicePixelRatio * (contentWidth * zoom) / canvas.width,
    scaleY: zoom * devicePixelRatio * (contentHeight * zoom) / canvas.height,
    zoom,
  };`);

// Systems round the most crowded spot of the canvas, nearest first, each 1.5-4
// canvas px from its nearest neighbour. A real
// pointer stands on whole viewport pixels, so only systems whose rounded drawn
// point is still nearer to them than to any neighbour are taken.
function crowdedSystems(points, size, drawn) {
  const margin = 40;
  const inside = points.filter((p) => p.x > margin && p.x < size.width - margin && p.y > margin && p.y < size.height - margin);
  const nearest = (p) => Math.min(...inside.filter((q) => q !== p).map((q) => Math.hypot(q.x - p.x, q.y - p.y)));
  const candidates = [];
  for (const p of inside) {
    const d = nearest(p);
    if (d < 1.5 || d > 4) continue;
    const click = { x: Math.round(drawn.left + p.x * drawn.scaleX), y: Math.round(drawn.top + p.y * drawn.scaleY) };
    const at = { x: (click.x - drawn.left) / drawn.scaleX, y: (click.y - drawn.top) / drawn.scaleY };
    const own = Math.hypot(p.x - at.x, p.y - at.y);
    if (inside.some((q) => q !== p && Math.hypot(q.x - at.x, q.y - at.y) <= own + 0.05)) continue;
    candidates.push({ ...p, click });
  }
  const crowd = (p) => candidates.filter((q) => Math.hypot(q.x - p.x, q.y - p.y) < 60).length;
  const centre = candidates.reduce((best, p) => (crowd(p) > crowd(best) ? p : best), candidates[0]);
  return candidates
    .filter((p) => p.system.name !== 'Brapelille')
    .sort((a, b) => Math.hypot(a.x - centre.x, a.y - centre.y) - Math.hypot(b.x - centre.x, b.y - centre.y));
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

  // Real clicks at the exact drawn position of 20 systems in a crowded area
  // (each 1.5-4 px from its nearest neighbour) select each of them.
  const size = await canvasSize();
  const drawn = await drawnPlacement();
  const scale = drawn.zoom;
  const view = await canvasView();
  const candidates = crowdedSystems(systems.map((system) => ({ system, ...project(system, size.width, size.height, view) })), size, drawn);
  // Leave out what the find box or the key covers.
  const visible = await driver.executeScript(`const canvas = document.querySelector('.map-canvas');
    return arguments[0].map(([x, y]) => document.elementFromPoint(x, y) === canvas)`,
  candidates.map((p) => [p.click.x, p.click.y]));
  const crowded = candidates.filter((_, i) => visible[i]).slice(0, 20);
  assert.equal(crowded.length, 20, 'twenty systems in a crowded area');
  let picked = 0;
  const missed = [];
  for (const target of crowded) {
    await driver.actions().move({ ...target.click, origin: 'viewport' }).click().perform();
    try {
      await waitUntil(async () => (await selectedName()) === target.system.name, `${target.system.name} to be selected`, 3000);
      picked += 1;
    } catch {
      missed.push(`${target.system.name} (got ${await selectedName()})`);
    }
  }
  assert.deepEqual(missed, [], `${picked} of ${crowded.length} picked`);
  const alone = crowded.at(-1);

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

  // The picture drawn afresh for the new view lies under the ring: Jita's
  // high-sec neighbours are drawn round the canvas' centre.
  await findSystem('Jita');
  const foundRect = await screenRect(driver, canvas);
  const middle = { left: foundRect.left + foundRect.width / 2 - 30, top: foundRect.top + foundRect.height / 2 - 30, width: 60, height: 60 };
  const foundFile = await saveScreenshotShowing(driver, 'map-found', (shot) => colourShare(shot, middle, '#42d8b3') >= 20);
  assert.ok(colourShare(foundFile, middle, '#42d8b3') >= 20, 'high-sec systems are drawn round Jita');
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

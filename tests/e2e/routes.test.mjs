// needs: ccp-sim
// ROUTES in the real app against the simulator: the opening route with CCP's
// activity and Jita's zKillboard context, suggestions and the name sentence,
// the community link through the system opener, and the activity error when
// ESI fails before any snapshot was stored; the avoid list, kept across a restart.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile,
  clickButton,
  mouseClick,
  openedUrlsFile,
  openSection,
  quitApp,
  resetSimulator,
  restartApp,
  saveScreenshot,
  setOpenerMode,
  simControl,
  simulatorUrls,
  startApp,
  textOf,
  waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true });

async function typeInto(css, text) {
  await mouseClick(driver, await driver.findElement(By.css(css)));
  await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(text).perform();
}

const badge = () => textOf(driver, '.routes-workspace .data-badge');

test('ROUTES opens on Brapelille → Jita with CCP activity and Jita\'s zKillboard context', async () => {
  await openSection(driver, 'ROUTES');
  try {
    await waitUntil(async () => (await textOf(driver, '.route-risk-rating')) === 'HIGH ACTIVITY CONTEXT', 'the activity box');
    await waitUntil(async () => (await textOf(driver, '.route-community-figure')) !== null, 'the community box');
    assert.equal(await textOf(driver, '.route-jumps'), '18 jumps');
    assert.equal(await textOf(driver, '.route-ends'), 'Brapelille → Jita');
    assert.equal(await textOf(driver, '.route-security'), 'High-security route found');
    assert.equal(await badge(), 'LIVE DATA');
    assert.equal(await textOf(driver, '.route-community-figure'), '3 reported PvP losses in the last 24 hours');
    assert.match(await textOf(driver, '.route-community'), /1\.9B ISK across returned reports/);
    // zKillboard's entries carry no time: the newest player loss is timed by ESI's killmail.
    const newest = await textOf(driver, '.route-newest-report');
    assert.ok(/\d/.test(newest) && !newest.startsWith('No report'), `newest report: ${newest}`);
    const { requests } = await simControl('GET', '/requests?service=esi');
    assert.ok(requests.some((r) => /^\/v1\/killmails\/129000004\/[0-9a-f]{40}\/$/.test(r.path) && r.status === 200),
      'the newest player loss read from ESI');
    assert.match(await textOf(driver, '.route-activity-status'), /^LIVE DATA · CCP ESI snapshot · refreshed automatically · /);
    const stops = await driver.executeScript(
      'return [...document.querySelectorAll(".route-stops li")].map((li) => li.innerText.replace(/\\s+/g, " ").trim())');
    assert.equal(stops.length, 19);
    assert.equal(stops[0], '0 Brapelille 0.7 sec · 0 jumps · 0 ship / 0 pod kills');
    // Counts follow the user's locale grouping (none under the test session's C locale).
    assert.match(stops[18], /^18 Jita 0\.9 sec · 3,?120 jumps · 9 ship \/ 4 pod kills$/);
    // Painting trails the page under software rendering.
    await driver.executeScript('window.scrollTo(0, 0)');
    await saveScreenshot(driver, 'routes');

    // The community link goes to the system's opener, not into the app's window.
    setOpenerMode('record');
    const opened = () => { try { return readFileSync(openedUrlsFile, 'utf8').split('\n'); } catch { return []; } };
    await mouseClick(driver, await driver.findElement(By.css('.route-community-link')));
    const zkillPage = `${simulatorUrls().zkill}/system/30000142/`;
    await waitUntil(() => opened().includes(zkillPage), 'the zKillboard page to reach the opener');

    // The exact name leads, then names starting with the text.
    await typeInto('#route-from', 'Ama');
    await waitUntil(async () => (await driver.executeScript(
      'return [...document.querySelectorAll(\'ul[aria-label="FROM suggestions"] button span:first-child\')].map((s) => s.textContent)'))
      .slice(0, 2).join() === 'Amarr,Amamake', 'Amarr first for "Ama"');

    // Bra is part of names, not a name: suggestions, then the name sentence.
    await typeInto('#route-from', 'Bra');
    await waitUntil(async () => (await driver.findElements(By.css('ul[aria-label="FROM suggestions"] button'))).length > 0,
      'FROM suggestions');
    const suggestions = await driver.executeScript(
      'return [...document.querySelectorAll(\'ul[aria-label="FROM suggestions"] button\')].map((b) => b.innerText.replace(/\\s+/g, " ").trim())');
    assert.ok(suggestions.length <= 8);
    assert.ok(suggestions.every((text) => /bra/i.test(text) && / -?\d\.\d security$/.test(text)), suggestions.join(', '));
    // Typing alone changes nothing in the result.
    assert.equal(await textOf(driver, '.route-ends'), 'Brapelille → Jita');
    await clickButton(driver, 'CALCULATE ROUTE');
    await waitUntil(async () => (await textOf(driver, '.route-message')) === 'Enter an exact known-space system name.',
      'the name sentence');
    assert.equal(await textOf(driver, '.route-jumps'), null);

    // A suggestion fills the field; the route follows only on CALCULATE.
    await mouseClick(driver, await driver.findElement(By.xpath('//ul[@aria-label="FROM suggestions"]//button[starts-with(normalize-space(.), "Brapelille")]')));
    assert.equal(await driver.executeScript('return document.querySelector("#route-from").value'), 'Brapelille');
    await clickButton(driver, 'CALCULATE ROUTE');
    await waitUntil(async () => (await textOf(driver, '.route-jumps')) === '18 jumps', 'the route again');
  } finally {
    setOpenerMode('follow');
  }
});

// Goes on in the app of the opening route.
test('the avoid list keeps routes out of its systems and lasts across a restart', async () => {
  const stopNames = () => driver.executeScript(
    'return [...document.querySelectorAll(".route-stops .route-stop-name")].map((span) => span.innerText.trim())');
  await waitUntil(async () => (await textOf(driver, '.route-jumps')) === '18 jumps', 'the opening route');
  assert.equal(await textOf(driver, '.route-avoid-empty'), 'No systems avoided.');
  assert.equal(await textOf(driver, '.route-avoid-note'), null);
  const avoided = (await stopNames())[9];

  await typeInto('#route-avoid', 'Nowhere');
  await clickButton(driver, 'ADD');
  await waitUntil(async () => (await textOf(driver, '.avoid-error')) === 'Enter an exact known-space system name to avoid.',
    'the unknown-name sentence');
  await typeInto('#route-avoid', avoided.toLowerCase());
  await clickButton(driver, 'ADD');
  await waitUntil(async () => (await textOf(driver, '.route-avoid-list .route-stop-name')) === avoided, 'the avoided system');
  assert.equal(await textOf(driver, '.avoid-error'), null);
  assert.equal(await driver.executeScript('return document.querySelector("#route-avoid").value'), '');
  // The list applies from the next calculation, as the other fields do.
  assert.ok((await stopNames()).includes(avoided));
  await clickButton(driver, 'CALCULATE ROUTE');
  await waitUntil(async () => (await textOf(driver, '.route-avoid-note')) === `Routed around your avoid list: ${avoided}.`,
    'the route round the avoided system');
  const round = await stopNames();
  assert.ok(!round.includes(avoided), round.join(', '));
  assert.deepEqual([round[0], round.at(-1)], ['Brapelille', 'Jita']);
  await driver.executeScript('document.querySelector(".route-avoid").scrollIntoView({ block: "center" })');
  await saveScreenshot(driver, 'routes-avoid');

  await restartApp(driver);
  await openSection(driver, 'ROUTES');
  await waitUntil(async () => (await textOf(driver, '.route-avoid-list .route-stop-name')) === avoided, 'the stored avoid list');
  assert.ok(!(await stopNames()).includes(avoided));
  await mouseClick(driver, await driver.findElement(By.css(`button[aria-label="REMOVE ${avoided.toUpperCase()}"]`)));
  await waitUntil(async () => (await textOf(driver, '.route-avoid-empty')) === 'No systems avoided.', 'the emptied list');
  await clickButton(driver, 'CALCULATE ROUTE');
  await waitUntil(async () => (await stopNames()).includes(avoided), 'the usual route again');
  assert.equal(await textOf(driver, '.route-jumps'), '18 jumps');
  assert.equal(await driver.executeScript(`return localStorage.getItem("orvella.route-avoid.v1")`), '[]');
});

// Last: it needs an app that never stored a snapshot.
test('without a stored snapshot, a failing ESI gives the activity sentence and no figures', async () => {
  await quitApp(driver);
  await resetSimulator();
  await simControl('POST', '/faults', { kind: 'server-error', status: 503, path: '/v2/universe/system_kills/', count: 'unlimited' });
  try {
    await startApp(driver);
    await openSection(driver, 'ROUTES');
    await waitUntil(async () => (await textOf(driver, '.activity-error')) === 'Live CCP route activity is temporarily unavailable.',
      'the activity error');
    assert.equal(await textOf(driver, '.route-risk-score'), null);
    assert.equal(await badge(), 'STATIC DATA');
    assert.equal(await textOf(driver, '.route-jumps'), '18 jumps');
    const firstStop = await driver.executeScript('return document.querySelector(".route-stops li").innerText.replace(/\\s+/g, " ").trim()');
    assert.equal(firstStop, '0 Brapelille 0.7 sec');
  } finally {
    await simControl('DELETE', '/faults');
  }
});

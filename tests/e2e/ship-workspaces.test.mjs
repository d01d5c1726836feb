// SHIPS, FITTINGS and COMBAT against the simulator's pilots: readiness from
// live skills, saved fits handed to CORPORATION, ownership counts, gate limits
// and the hand-over to PLAN. Prints the timings the workspaces are held to.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, mouseClick, openSection, PILOTS, saveScreenshot, signIn, simControl, textOf, waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, windowSize: { width: 1440, height: 900 }, signIn: PILOTS.aura });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const grantsOf = async (id) => (await simControl('GET', '/refresh-tokens')).pilots[id]?.issued ?? 0;

// Times from each real keystroke in the field to the paint that follows it.
async function typeAndTime(fieldCss, text) {
  const field = await driver.findElement(By.css(fieldCss));
  await mouseClick(driver, field);
  await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await driver.executeScript(`
    window.__paints = [];
    document.querySelector(arguments[0]).addEventListener('input', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__paints.push(performance.now() - start)));
    });`, fieldCss);
  await driver.actions().sendKeys(text).perform();
  await waitUntil(async () => (await driver.executeScript('return window.__paints.length')) >= text.length, 'every keystroke to paint');
  return driver.executeScript('return window.__paints');
}

// The list follows the search field a moment later, so the card is waited for.
async function clickCardNamed(cardCss, name) {
  const card = await waitUntil(() => driver.executeScript(`
    return [...document.querySelectorAll(arguments[0])]
      .find((card) => card.querySelector('strong').textContent.trim() === arguments[1]) ?? null`, cardCss, name),
  `the card ${name}`);
  await mouseClick(driver, card);
}

// Native drop-downs open outside the page under WebDriver; the choice is made as a user's change would be.
async function choose(selectLabel, value) {
  await driver.executeScript(`
    const select = [...document.querySelectorAll('label')].find((l) => l.innerText.trim().startsWith(arguments[0])).querySelector('select');
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, arguments[1]);
    select.dispatchEvent(new Event('change', { bubbles: true }));`, selectLabel, value);
}

test('SHIPS: Aura finds the Abaddon READY with her fit, compares it and hands the fit to CORPORATION', async () => {
  const grantsBefore = await grantsOf(PILOTS.aura.id);
  await openSection(driver, 'SHIPS');
  await waitUntil(async () => (await textOf(driver, '.control-strip-state'))?.startsWith('CHECKING AS AURA VESPER'), 'live skills');
  const paints = await typeAndTime('.ships-workspace input[type="search"]', 'abaddon');
  console.log(`# SHIPS keystroke to paint: median ${median(paints).toFixed(1)} ms over ${paints.length} keys`);
  await clickCardNamed('.hull-card', 'Abaddon');
  await waitUntil(async () => (await textOf(driver, '.saved-fits'))?.includes('Abaddon armor'), 'the saved fit');
  assert.equal(await textOf(driver, '.hull-inspector h2'), 'Abaddon');
  assert.equal(await textOf(driver, '.hull-inspector .eligibility-result strong'), 'READY');
  assert.equal(await textOf(driver, '.hull-card.active .ship-readiness'), 'READY');
  assert.match(await textOf(driver, '.saved-fits'), /Abaddon armor\s+9 item types · (LIVE|CACHED) DATA/);

  await mouseClick(driver, await driver.findElement(By.css('button[aria-label="COMPARE Abaddon"]')));
  await waitUntil(() => textOf(driver, '.hull-comparison'), 'the comparison');
  const rows = await driver.executeScript(`return [...document.querySelectorAll('.hull-comparison tr')]
    .map((tr) => [...tr.children].map((cell) => cell.innerText.trim()))`);
  assert.deepEqual(rows.slice(1), [
    ['Type ID', '17843', '24692'],
    ['Cargo capacity', '460 m³', '740 m³'],
    ['Mass', '9.7M kg', '103.2M kg'],
    ['Packaged volume', '112K m³', '470K m³'],
  ]);
  await saveScreenshot(driver, 'ships');
  console.log(`# SSO refresh grants while SHIPS opened: ${(await grantsOf(PILOTS.aura.id)) - grantsBefore}`);

  await mouseClick(driver, await driver.findElement(By.xpath('//button[contains(@class,"saved-fit")][.//strong[.="Abaddon armor"]]')));
  await waitUntil(async () => (await textOf(driver, '.icon-rail button.active')) === 'CORPORATION', 'CORPORATION to open');
  const stored = await driver.executeScript('return localStorage.getItem("orvella.saved-fitting-lookup-id.v1")');
  // CORPORATION takes the hand-off once its fittings load; until then it waits in storage.
  assert.ok(stored === '51003' || stored === null, `hand-off holds ${stored}`);
});

test('SHIPS: the Providence Aura cannot fly gives her training time and the skills in order', async () => {
  await openSection(driver, 'SHIPS');
  await waitUntil(async () => (await textOf(driver, '.control-strip-state'))?.startsWith('CHECKING AS AURA VESPER'), 'live skills');
  const field = await driver.findElement(By.css('.ships-workspace input[type="search"]'));
  await mouseClick(driver, field);
  await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  await driver.actions().sendKeys('providence').perform();
  await clickCardNamed('.hull-card', 'Providence');
  await waitUntil(async () => (await textOf(driver, '.hull-inspector h2')) === 'Providence', 'the Providence');
  assert.equal(await textOf(driver, '.hull-inspector .eligibility-result strong'), 'MISSING SKILLS');
  // Amarr Freighter needs Advanced Spaceship Command V and Amarr Hauler III, which she holds at II with points towards III.
  await waitUntil(() => textOf(driver, '.hull-inspector .training-time-total'), 'the training time');
  assert.match(await textOf(driver, '.hull-inspector .training-time-total'),
    /^TIME TO TRAIN 24d 0h at Omega training speed · CALCULATED from CCP ESI attributes \((LIVE|CACHED) DATA\)$/);
  const steps = await driver.executeScript(`return [...document.querySelectorAll('.hull-inspector .training-time-steps li')]
    .map((li) => li.textContent)`);
  assert.deepEqual(steps, ['Advanced Spaceship Command 5 (23d 17h)', 'Amarr Hauler 3 (5h 20m)', 'Amarr Freighter 1 (1h 7m)']);
  await saveScreenshot(driver, 'ships-training-time');
});

test('FITTINGS: the catalogue opens on first use and Aura owns 2 Miner II', async () => {
  const grantsBefore = await grantsOf(PILOTS.aura.id);
  await driver.executeScript(`
    window.__firstCard = null;
    document.addEventListener('pointerdown', (event) => {
      const start = event.timeStamp;
      const seen = () => document.querySelector('.module-card');
      const observer = new MutationObserver(() => {
        if (!seen()) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => { window.__firstCard = performance.now() - start; }));
      });
      observer.observe(document.body, { childList: true, subtree: true });
    }, { capture: true, once: true });`);
  await openSection(driver, 'FITTINGS');
  const firstCard = await waitUntil(() => driver.executeScript('return window.__firstCard'), 'the first module card');
  console.log(`# FITTINGS click to first card: ${firstCard.toFixed(1)} ms`);
  assert.equal(await textOf(driver, '.module-inspector h2'), "'Abatis' 100mm Steel Plates");

  const paints = await typeAndTime('.fittings-workspace input[type="search"]', 'miner ii');
  console.log(`# FITTINGS keystroke to paint: median ${median(paints).toFixed(1)} ms over ${paints.length} keys`);
  await clickCardNamed('.module-card', 'Miner II');
  await waitUntil(async () => (await textOf(driver, '.ownership-value')) === '2 OWNED', 'the owned count');
  assert.match(await textOf(driver, '.ownership-note'), /^(LIVE|CACHED) DATA$/);
  assert.equal(await textOf(driver, '.module-card.active strong'), 'Miner II');
  assert.equal(await textOf(driver, '.fitting-readiness > strong'), 'READY TO USE');
  await saveScreenshot(driver, 'fittings');
  console.log(`# SSO refresh grants while FITTINGS opened: ${(await grantsOf(PILOTS.aura.id)) - grantsBefore}`);
});

test('COMBAT: the Abaddon is TOO LARGE at 3/10 and ELIGIBLE at 5/10, and opens PLAN', async () => {
  await openSection(driver, 'COMBAT');
  await waitUntil(async () => !['LOADING SHIPS', 'SHIP UNAVAILABLE', null].includes(await textOf(driver, '.combat-result h2')),
    'the first owned hull');
  assert.equal(await textOf(driver, '.combat-result h2'), 'Venture');
  await choose('OWNED SHIP', '24692');
  const gate = () => driver.executeScript(`return [...document.querySelectorAll('.combat-check')]
    .map((c) => c.querySelector('dt').innerText.trim() + ' | ' + c.querySelector('dd').innerText.trim())`);
  await waitUntil(async () => (await textOf(driver, '.combat-result h2')) === 'Abaddon', 'the Abaddon');
  // Skills may still be on their way; the checks are read once every first read has settled.
  await waitUntil(async () => !(await gate()).some((check) => check.includes(' | LOADING ')), 'the settled checks');
  let checks = await gate();
  assert.match(checks[0], /^OWNERSHIP \| YES · (LIVE|CACHED) DATA CCP ESI asset record$/);
  assert.equal(checks[1], 'HULL READINESS | READY · live skill levels meet this hull’s published requirements');
  assert.equal(checks[2], 'DED RATED COMPLEX 3/10 GATE | TOO LARGE · this published 3/10 limit is CRUISER.');
  await choose('CURATED SITE RULE', 'ded-5');
  checks = await gate();
  assert.equal(checks[2], 'DED RATED COMPLEX 5/10 GATE | ELIGIBLE · Battleship is within the published BATTLESHIP limit.');
  await saveScreenshot(driver, 'combat');
  await mouseClick(driver, await driver.findElement(By.xpath('//button[normalize-space(.)="BUILD MANUAL OPERATION"]')));
  await waitUntil(async () => (await textOf(driver, '.icon-rail button.active')) === 'PLAN', 'PLAN to open');
});

// Each pilot's skills and attributes are stored once SHIPS has read them while it was active.
async function storeSkillsOf(pilot) {
  await signIn(driver, pilot);
  await openSection(driver, 'SHIPS');
  await waitUntil(async () => (await textOf(driver, '.control-strip-state'))?.startsWith(`CHECKING AS ${pilot.name.toUpperCase()}`),
    `${pilot.name}'s live skills`);
}

test('SHIPS: Kade sees MISSING SKILLS on an Ishkur, and the other pilots timed from their stored skills, fastest first', async () => {
  await storeSkillsOf(PILOTS.mira);
  await storeSkillsOf(PILOTS.tamsin);
  await signIn(driver, PILOTS.kade);
  await openSection(driver, 'SHIPS');
  await waitUntil(async () => (await textOf(driver, '.control-strip-state'))?.startsWith('CHECKING AS KADE ORLAN'), 'live skills');
  const field = await driver.findElement(By.css('.ships-workspace input[type="search"]'));
  await mouseClick(driver, field);
  await driver.actions().sendKeys('ishkur').perform();
  await clickCardNamed('.hull-card', 'Ishkur');
  await waitUntil(async () => (await textOf(driver, '.hull-inspector h2')) === 'Ishkur', 'the Ishkur in the inspector');
  assert.equal(await textOf(driver, '.hull-inspector .eligibility-result strong'), 'MISSING SKILLS');
  assert.match(await textOf(driver, '.hull-inspector .eligibility-result p'), /^Gallente Frigate 5 · Assault Frigates 1$/);
  // His Gallente Frigate is trained to V but held at IV by his clone: no points to train there.
  assert.match(await textOf(driver, '.hull-inspector .training-time-steps'), /Gallente Frigate 5 \(trained, inactive in this clone\)/);
  const others = await driver.executeScript(`return [...document.querySelectorAll('.other-pilots li')].map((li) => li.innerText.replace(/\\s+/g, ' ').trim())`);
  assert.equal(others.length, 3, others.join('\n'));
  assert.match(others[0], /^Aura Vesper 14d 13h CACHED DATA /);
  assert.match(others[1], /^Tamsin Rook 21d 12h CACHED DATA /);
  assert.match(others[2], /^Mira Tessaro 23d 22h CACHED DATA /);
  await saveScreenshot(driver, 'ships-other-pilots');
});

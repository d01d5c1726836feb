// COMMAND and PLAN in the real app against the simulator's Aura Vesper: ranked
// options from her ships, pickup routes from a typed start, the buy-order line,
// a saved draft that PLAN opens with, the local history with a recorded result
// across a restart, Kade Orlan without assets or a draft, and Mira Tessaro
// with no ships at all.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, clickButton, mouseClick, openSection, PILOTS, restartApp, saveScreenshot, signIn, simControl, textOf, waitUntil,
} from './app-harness.mjs';

const driver = appForFile({ resetSimulator: true, signIn: PILOTS.aura });

const inputLabelled = (label) => driver.findElement(By.xpath(`//label[contains(normalize-space(.), ${JSON.stringify(label)})]//*[self::input or self::select or self::textarea]`));

async function typeInto(label, text) {
  const input = await inputLabelled(label);
  await mouseClick(driver, input);
  await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(Key.BACK_SPACE).perform();
  if (text) await driver.actions().sendKeys(text).perform();
}

// Picks a drop-down entry by its text, as the page's own change event would report it.
async function chooseOption(label, text) {
  const select = await inputLabelled(label);
  const found = await driver.executeScript(`
    const select = arguments[0];
    const option = [...select.options].find((o) => o.text === arguments[1]);
    if (!option) return false;
    select.focus();
    select.value = option.value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
    return true;`, select, text);
  assert.ok(found, `"${text}" in ${label}`);
}

const candidateLines = () => driver.executeScript(`return [...document.querySelectorAll('.command-candidate')]
  .map((b) => [...b.querySelectorAll('strong, span')].map((s) => s.textContent.trim()).join(' | '))`);

test('COMMAND ranks Aura\'s ships, READY first, without the Orca or the Rorqual', async () => {
  await openSection(driver, 'COMMAND');
  await waitUntil(async () => /^\d+ preparation options for Aura Vesper$/.test(await textOf(driver, '.command-candidates h2') ?? ''),
    'the candidates');
  assert.equal(await textOf(driver, '.page-header .data-badge'), 'LIVE DATA');
  // Every option on one page.
  for (let more = 0; more < 5; more += 1) {
    const buttons = await driver.findElements(By.xpath('//button[normalize-space(.)="SHOW 5 MORE OPTIONS"]'));
    if (buttons.length === 0) break;
    await mouseClick(driver, buttons[0]);
  }
  const lines = await candidateLines();
  assert.equal(await textOf(driver, '.command-candidates h2'), `${lines.length} preparation options for Aura Vesper`);
  const names = lines.map((line) => line.split(' | ')[1]);
  // No start is saved yet, so no pickup exists: READY options by name, then NOT READY.
  assert.deepEqual(names, ['Bestower', 'Covetor', 'Heron', 'Hulk', 'Imicus', 'Procurer', 'Retriever', 'Sigil', 'Venture', 'Venture', 'Prospect', 'Providence']);
  assert.ok(lines.slice(0, 10).every((line) => line.includes('Hull skills: READY · Pickup: unavailable')), lines.join('\n'));
  assert.ok(lines.slice(10).every((line) => line.includes('Hull skills: NOT READY')), lines.join('\n'));
  const line = (name) => lines.find((entry) => entry.split(' | ')[1] === name);
  assert.match(line('Providence'), /^Cargo run · PREPARATION NEEDED \| Providence \| Jita IV - Moon 4 - Caldari Navy Assembly Plant \|/);
  assert.match(line('Sigil'), /\| Unresolved item #1035466617946 \|/);
  assert.match(line('Retriever'), /\| Unresolved station #60002959 \|/);
  assert.match(line('Prospect'), /\| Dodixie IX - Moon 20 - Federation Navy Assembly Plant \|/);

  // The freighter's evidence names the training it needs.
  await mouseClick(driver, await driver.findElement(By.xpath('//button[contains(@class, "command-candidate")][.//strong[.="Providence"]]')));
  await waitUntil(async () => (await textOf(driver, '.command-evidence h2')) === 'Cargo run · Providence', 'the Providence evidence');
  const evidence = await textOf(driver, '.command-evidence');
  assert.match(evidence, /Training needed\s+Advanced Spaceship Command 1 \(you have 0\)\s+Amarr Freighter 1 \(you have 0\)/);
  // The freighter skill's own chain counts too: Advanced Spaceship Command to V and Amarr Hauler to III first.
  assert.match(evidence, /TIME TO TRAIN 24d 0h at Omega training speed · CALCULATED from CCP ESI attributes \((LIVE|CACHED) DATA\)/);
  assert.deepEqual(await driver.executeScript(
    'return [...document.querySelectorAll(".command-evidence .training-time-steps li")].map((li) => li.textContent)'),
  ['Advanced Spaceship Command 5 (23d 17h)', 'Amarr Hauler 3 (5h 20m)', 'Amarr Freighter 1 (1h 7m)']);
  await driver.executeScript('document.querySelector(".command-evidence h3").scrollIntoView()');
  await saveScreenshot(driver, 'command-training-time');
  assert.match(evidence, /Freighter · 435,?000 m³ published capacity/);
  await mouseClick(driver, await driver.findElement(By.xpath('//button[contains(@class, "command-candidate")][.//strong[.="Prospect"]]')));
  await waitUntil(async () => (await textOf(driver, '.command-evidence h2')) === 'Mining preparation · Prospect', 'the Prospect evidence');
  assert.match(await textOf(driver, '.command-evidence'), /Training needed\s+Mining Frigate 5 \(you have 4\)/);
});

test('a start of "Jita" gives pickup jumps; Veldspar shows the highest Jita buy', async () => {
  await typeInto('Starting system', 'Jita');
  await waitUntil(async () => (await candidateLines()).some((entry) => entry.includes('Pickup: 0 jumps')), 'pickup routes');
  const lines = await candidateLines();
  const pickups = lines.map((entry) => [entry.split(' | ')[1], /Pickup: (\d+ jumps|unavailable)/.exec(entry)?.[1]]);
  // Jita ships first (0 jumps), then Dodixie's; unknown places last.
  assert.deepEqual(pickups.slice(0, 6).map(([name, pickup]) => `${name} ${pickup}`),
    ['Bestower 0 jumps', 'Heron 0 jumps', 'Hulk 0 jumps', 'Procurer 0 jumps', 'Venture 0 jumps', 'Venture 0 jumps']);
  const imicus = pickups.find(([name]) => name === 'Imicus');
  assert.match(imicus[1], /^[1-9]\d* jumps$/);
  assert.deepEqual(pickups.filter(([, pickup]) => pickup === 'unavailable').map(([name]) => name), ['Retriever', 'Sigil']);

  const venture = await driver.findElement(By.xpath(
    '//button[contains(@class, "command-candidate")][.//strong[.="Venture"]][.//span[contains(., "Jita IV")]]'));
  await mouseClick(driver, venture);
  await waitUntil(async () => (await textOf(driver, '.command-evidence h2')) === 'Mining preparation · Venture', 'the Venture evidence');
  assert.match(await textOf(driver, '.command-evidence'), /0 pickup jumps from your entered starting system\./);
  assert.match(await textOf(driver, '.command-evidence'), /CCP mining guidance/);

  // Only what a ship can mine is offered: no compressed forms.
  const offered = await driver.executeScript(`return [...document.querySelectorAll('.command-preparation select')[0].options]
    .map((option) => option.textContent)`);
  assert.equal(offered.length, 1 + 118);
  assert.ok(!offered.some((text) => /Compressed/.test(text)), offered.join(', '));
  assert.ok(offered.includes('Clear Icicle · ICE') && offered.includes('Fullerite-C28 · GAS'));
  // Any offered resource has a buy line at the hub that buys it.
  await chooseOption('Resource to investigate', 'Clear Icicle · ICE');
  await waitUntil(async () => /Highest regional buy: 150,?000 ISK per unit/.test(await textOf(driver, '.command-preparation') ?? ''),
    'the Dodixie buy order for Clear Icicle');

  await chooseOption('Resource to investigate', 'Veldspar · ORE');
  await waitUntil(async () => (await textOf(driver, '.command-preparation'))?.includes('Highest regional buy: 11.2 ISK per unit'),
    'the Dodixie buy order');
  await chooseOption('Market region', 'Jita');
  await waitUntil(async () => (await textOf(driver, '.command-preparation'))?.includes('Highest regional buy: 12.4 ISK per unit'),
    'the Jita buy order');
  assert.match(await textOf(driver, '.command-preparation'), /Highest regional buy: 12\.4 ISK per unit · LIVE DATA \/ CCP ESI\. Updated .+\./);

});

test('keyboard focus on an option is visible', async () => {
  await driver.executeScript('document.querySelector(".command-inputs input").focus()');
  let focused;
  for (let presses = 0; presses < 12; presses += 1) {
    await driver.actions().sendKeys(Key.TAB).perform();
    focused = await driver.executeScript(`const el = document.activeElement, style = getComputedStyle(el);
      // The shell's zoom shows in the computed width (2 px reads as about 1.87).
      return { candidate: el.classList.contains('command-candidate'), visible: el.matches(':focus-visible'),
               outline: style.outlineStyle, wide: parseFloat(style.outlineWidth) >= 1.5 };`);
    if (focused.candidate) break;
  }
  assert.deepEqual(focused, { candidate: true, visible: true, outline: 'solid', wide: true });
});

test('a lower-case destination is saved canonical and PLAN opens with the brief, route risk and Dodixie\'s loss', async () => {
  await typeInto('Destination / search area', 'dodixie');
  await waitUntil(async () => (await textOf(driver, '.command-evidence'))?.includes('jumps from Jita to Dodixie.'), 'the journey');
  assert.match(await textOf(driver, '.command-evidence'), /ship losses and \d+ pod losses in CCP’s route snapshot\./);
  // The evidence with the journey and the buy-order line.
  await driver.executeScript('document.querySelector(".command-evidence-anchor").scrollIntoView({ block: "start" })');
  await saveScreenshot(driver, 'command');

  await clickButton(driver, 'BUILD THIS PREPARATION PLAN →');
  await waitUntil(async () => (await textOf(driver, '.icon-rail button.active')) === 'PLAN', 'PLAN to open');
  const draft = JSON.parse(await driver.executeScript('return localStorage.getItem("orvella.operation-candidate.v1")'));
  assert.deepEqual(
    [draft.characterId, draft.activity, draft.shipItemId, draft.origin, draft.destination, draft.timeWindow],
    [PILOTS.aura.id, 'MINE', 1040000000001, 'Jita', 'Dodixie', '1 HOUR']);
  assert.equal(await driver.executeScript('return localStorage.getItem("orvella.operation-draft-activity.v1")'), 'MINE');

  await waitUntil(async () => (await textOf(driver, '.plan-checks'))?.includes('OWNERSHIP\nYES'), 'the ship checks');
  // The ship list tells ships apart by the name the pilot gave them and where they are.
  await waitUntil(async () => (await driver.executeScript('return document.querySelector(".plan-builder select").selectedOptions[0]?.text'))
    === 'Belt Rat Deterrent (Venture) · Jita 4-4', 'the named ship in the list');
  assert.equal(await textOf(driver, '.plan-brief p:nth-child(2)'),
    'Venture at Jita IV - Moon 4 - Caldari Navy Assembly Plant. Resource target: Veldspar (player choice; presence unverified).'
    + ' Hull skills: READY. Fitted performance and operation readiness remain unverified.');
  const check = (title) => driver.executeScript(
    'const dt = [...document.querySelectorAll(".plan-checks dt")].find((d) => d.innerText.trim() === arguments[0]); return dt?.nextElementSibling.innerText.trim()', title);
  await waitUntil(async () => /^\d+ reported/.test(await check('COMMUNITY CONTEXT')), 'the zKillboard context');
  assert.match(await check('TRAVEL'), /^\d+ jumps from planning origin \(Jita\) · calculated from CCP SDE stargates$/);
  assert.match(await check('RISK CONTEXT'), /^HIGH · \d+ ship \/ \d+ pod kills on the route snapshot · calculated, not a prediction$/);
  assert.equal(await check('COMMUNITY CONTEXT'),
    '1 reported PvP loss at destination in the last 24 hours · COMMUNITY DATA / zKillboard · historical evidence only');
  assert.equal(await check('SHIP READINESS'), 'HULL SKILLS MET · fitted equipment and operation readiness still need verification');

  await clickButton(driver, 'SAVE OPERATION');
  await waitUntil(async () => (await textOf(driver, '.plan-message')) === 'Saved: MINE preparation for Dodixie. Route included.', 'the saved message');
  assert.match(await textOf(driver, '.plan-history-entry'), /^MINE · Venture → Dodixie · \d+ jumps · 1 HOUR\s/);

  await clickButton(driver, 'RECORD RESULT');
  await typeInto('DURATION (MINUTES)', '12.6');
  await typeInto('RESULT / NOTE', '  Two full holds  ');
  await clickButton(driver, 'SAVE RESULT');
  await waitUntil(async () => (await textOf(driver, '.plan-result'))?.startsWith('RESULT RECORDED · 13 min · Two full holds'), 'the result');
  const [stored] = JSON.parse(await driver.executeScript('return localStorage.getItem("orvella.operations.v1")'));
  assert.equal(stored.manualDurationMinutes, 13);
  assert.equal(stored.manualOutcome, 'Two full holds');
  assert.equal(stored.preparationContext, draft.context);
  await driver.executeScript('window.scrollTo(0, 0)');
  await saveScreenshot(driver, 'plan');
});

test('a restart keeps the history; Kade sees no draft and, his assets failing, "Assets unavailable"; Mira owns nothing', async () => {
  await restartApp(driver);
  await openSection(driver, 'PLAN');
  await waitUntil(async () => (await textOf(driver, '.plan-result'))?.startsWith('RESULT RECORDED · 13 min'), 'the recorded result after a restart');

  await simControl('POST', '/faults', { kind: 'server-error', status: 503, path: `/v5/characters/${PILOTS.kade.id}/assets/*`, count: 'unlimited' });
  await signIn(driver, PILOTS.kade);
  await openSection(driver, 'COMMAND');
  await waitUntil(async () => (await textOf(driver, '.command-candidates .state-panel h3')) === 'Assets unavailable', 'the assets panel');
  assert.match(await textOf(driver, '.command-candidates'), /Check your character connection and asset permission in Settings\. No substitute ships are shown\./);
  await openSection(driver, 'PLAN');
  await waitUntil(async () => (await textOf(driver, '.plan-history-entry')) !== null, 'PLAN for Kade');
  assert.equal((await driver.findElements(By.css('.plan-brief'))).length, 0, 'Aura\'s draft is not Kade\'s');
  assert.equal(await textOf(driver, '.plan-workspace .page-header .data-badge'), 'UNAVAILABLE');
  const firstOption = await driver.executeScript('return document.querySelector(".plan-builder select").options[0].text');
  assert.equal(firstOption, 'Owned ships unavailable');
  assert.equal(await inputValue('Destination (optional)'), '');

  // Back to Aura with the pilot switcher: her draft and brief return.
  await driver.executeScript('arguments[0].focus()', await driver.findElement(By.css('.active-pilot-bar select[aria-label="Active EVE pilot"]')));
  await driver.actions().sendKeys(Key.ARROW_UP).perform();
  await waitUntil(async () => (await textOf(driver, '.active-pilot-name')) === PILOTS.aura.name, 'Aura to be active again');
  await waitUntil(async () => (await textOf(driver, '.plan-brief')) !== null, 'Aura\'s brief');
  assert.equal(await inputValue('Destination (optional)'), 'Dodixie');

  // A pilot who owns nothing gets the manual plan, not an error.
  await signIn(driver, PILOTS.mira);
  await openSection(driver, 'COMMAND');
  await waitUntil(async () => (await textOf(driver, '.command-candidates .state-panel h3')) === 'No supported hull options found', 'Mira\'s empty board');
  assert.equal(await textOf(driver, '.command-candidates h2'), '0 preparation options for Mira Tessaro');
});

const inputValue = async (label) => driver.executeScript('return arguments[0].value', await inputLabelled(label.toUpperCase()));

// CORPORATION in the real window against the simulator: the local boards
// before ESI answers, Aura's saved fits with readiness, the EVE fit text on the
// system clipboard, VIEW ITEM into FITTINGS, Tamsin Rook's corporation and
// unnamed item, and local entries across a
// restart. Prints the opening times and the SSO grants an opening costs.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, mouseClick, openSection, PILOTS, quitApp, saveScreenshot, signIn, simControl, startApp, textOf, waitUntil,
} from './app-harness.mjs';

const WINDOW = { width: 1440, height: 900 };
const driver = appForFile({ resetSimulator: true, windowSize: WINDOW, signIn: PILOTS.aura });

const grantsOf = async (id) => (await simControl('GET', '/refresh-tokens')).pilots[id]?.issued ?? 0;
const readClipboard = () => execFileSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8', timeout: 5000 });
const buttonIn = (css, label) => driver.findElement(By.css(`${css} button[aria-label="${label}"]`));

async function viewFit(name) {
  await mouseClick(driver, await buttonIn('.corp-saved-fits', `VIEW FIT ${name}`));
  await waitUntil(async () => (await textOf(driver, '.corp-fit-inspector h2')) === name, `the inspector on ${name}`);
  await waitUntil(() => driver.executeScript('return !!document.querySelector(".saved-fit-readiness.ready, .saved-fit-readiness.missing")'),
    `the readiness of ${name}`, 20000);
}

// Times from the click on CORPORATION in the rail to the boards, the identity line and the first fit row.
const armOpeningMarks = () => driver.executeScript(`
  window.__corp = {};
  document.addEventListener('pointerdown', (event) => {
    const start = event.timeStamp;
    const marks = {
      boards: () => document.querySelector('.corp-boards'),
      identity: () => /^(?!Identity unavailable)/.test(document.querySelector('.corporation-workspace .page-description')?.textContent ?? 'Identity unavailable'),
      fits: () => document.querySelector('.corp-fit-row'),
    };
    const observer = new MutationObserver(() => {
      for (const [name, seen] of Object.entries(marks)) {
        if (window.__corp[name] === undefined && seen()) window.__corp[name] = performance.now() - start;
      }
      if (Object.keys(window.__corp).length === 3) observer.disconnect();
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  }, { once: true });`);

async function typeInto(css, text) {
  const field = await driver.findElement(By.css(css));
  await mouseClick(driver, field);
  await field.sendKeys(text);
}

test('CORPORATION shows the boards at once, then Aura\'s identity and fits', async () => {
  // ESI answers slowly for this opening: the boards must not wait for it.
  await simControl('POST', '/faults', { kind: 'delay', delayMs: 1500, path: '*', count: 'unlimited' });
  const grantsBefore = await grantsOf(PILOTS.aura.id);
  const seqBefore = (await simControl('GET', '/requests?service=esi')).requests.at(-1)?.seq ?? 0;
  await armOpeningMarks();
  await openSection(driver, 'CORPORATION');
  await waitUntil(() => driver.executeScript('return Object.keys(window.__corp).length === 3'), 'identity and fits', 30000);
  await simControl('DELETE', '/faults');
  const marks = await driver.executeScript('return window.__corp');
  assert.ok(marks.boards < marks.identity && marks.boards < marks.fits, `boards ${marks.boards} ms before ESI`);
  console.log(`# CORPORATION first opening: click to boards ${marks.boards.toFixed(0)} ms, to identity ${marks.identity.toFixed(0)} ms, `
    + `to fits ${marks.fits.toFixed(0)} ms (ESI delayed 1,500 ms per answer)`);

  assert.equal(await textOf(driver, '.corporation-workspace .page-description'), 'Vesper Deep Industries [VDI] · Aura Vesper');
  assert.match(await textOf(driver, '.corp-permissions'), /Read-only CCP saved-fitting and personal-role permissions are authorized\./);
  await waitUntil(async () => (await textOf(driver, '.corp-roles'))?.includes('Station Manager'), 'the roles');
  const roleNames = await driver.executeScript('return [...document.querySelectorAll(".corp-role-list li span:first-child")].map((el) => el.innerText)');
  assert.deepEqual(roleNames, ['Factory Manager', 'Hangar Take 1', 'Station Manager']);
  assert.equal(await driver.executeScript('return document.querySelectorAll(".corp-fit-row").length'), 4);
  const paths = (await simControl('GET', `/requests?service=esi&since=${seqBefore}`)).requests.map((entry) => entry.path);
  console.log(`# SSO refresh grants for one CORPORATION opening: ${(await grantsOf(PILOTS.aura.id)) - grantsBefore}; `
    + `ESI reads meanwhile: ${paths.join(' ')}`);
});

test('readiness: the Abaddon misses gunnery, the Imicus kit is ready, and its fit text reaches the clipboard', async () => {
  await viewFit('Imicus cargo kit');
  assert.equal(await textOf(driver, '.saved-fit-readiness strong'), 'READY FOR KNOWN REQUIREMENTS');
  const copy = await driver.findElement(By.xpath('//button[normalize-space(.)="COPY EVE FIT TEXT"]'));
  await waitUntil(() => copy.isEnabled(), 'the names to resolve');
  await mouseClick(driver, copy);
  await waitUntil(async () => (await textOf(driver, '.corp-copy-row .corp-copy-message'))
    === 'EVE fitting text copied. Paste it into the EVE fitting window to import or verify it.', 'the copied message');
  assert.equal(readClipboard(), '[Imicus, Imicus cargo kit]\nHobgoblin I x2\n\nCore Scanner Probe I x8');

  await viewFit('Abaddon armor');
  assert.equal(await textOf(driver, '.corp-copy-row .corp-copy-message'), '', 'the Imicus message went with its fit');
  assert.equal(await textOf(driver, '.saved-fit-readiness strong'), 'MISSING SKILLS');
  assert.match(await textOf(driver, '.saved-fit-missing'), /^Large Energy Turret 5 · Gunnery 5 · /);
  assert.match(await textOf(driver, '.saved-fit-readiness'), /2 fitted item types could not be classified as a module or rig/);
  await driver.executeScript('for (let el = document.querySelector(".corporation-workspace"); el; el = el.parentElement) el.scrollTop = 0');
  await saveScreenshot(driver, 'corporation');

  await mouseClick(driver, await buttonIn('.corp-fit-inspector', 'VIEW ITEM Large Armor Repairer II'));
  await waitUntil(async () => (await textOf(driver, '.icon-rail button.active')) === 'FITTINGS', 'FITTINGS to open');
  await waitUntil(async () => (await textOf(driver, '.module-inspector h2')) === 'Large Armor Repairer II', 'the item in FITTINGS', 20000);
});

test('Tamsin: her corporation, the first 8 of 10 fits, and no copy for a type without a static name', async () => {
  await signIn(driver, PILOTS.tamsin);
  await openSection(driver, 'CORPORATION');
  await waitUntil(async () => (await textOf(driver, '.corporation-workspace .page-description')) === 'Rook Freight Cooperative [RFCO] · Tamsin Rook',
    'Tamsin\'s header', 20000);
  await waitUntil(() => driver.executeScript('return document.querySelectorAll(".corp-fit-row").length === 8'), 'eight fit rows', 20000);
  await waitUntil(async () => (await textOf(driver, '.corp-roles'))?.includes('CCP returned no general corporation roles for this character.'),
    'her empty roles');

  await viewFit('Heron - new release kit');
  assert.match(await textOf(driver, '.corp-fit-items'), /Type #89999001/);
  const copy = await driver.findElement(By.xpath('//button[normalize-space(.)="COPY EVE FIT TEXT"]'));
  await waitUntil(() => copy.isEnabled(), 'the names to resolve');
  await mouseClick(driver, copy);
  assert.equal(await textOf(driver, '.corp-copy-row .corp-copy-message'),
    'Copy unavailable: CCP static names are still unresolved for one or more fitting items.');
});

test('an operation and a package survive a restart; the clipboard goes with the app', async () => {
  await openSection(driver, 'NOTES');
  await armOpeningMarks();
  await openSection(driver, 'CORPORATION');
  await waitUntil(() => driver.executeScript('return Object.keys(window.__corp).length === 3'), 'identity and fits', 30000);
  const marks = await driver.executeScript('return window.__corp');
  console.log(`# CORPORATION second opening (stored answers fresh): click to boards ${marks.boards.toFixed(0)} ms, `
    + `to identity ${marks.identity.toFixed(0)} ms, to fits ${marks.fits.toFixed(0)} ms`);
  await typeInto('input[aria-label="Operation title"]', 'Sunday armor fleet');
  await typeInto('input[aria-label="Staging system (optional)"]', 'Amarr');
  await mouseClick(driver, await driver.findElement(By.xpath('//button[normalize-space(.)="CREATE LOCAL OP"]')));
  await typeInto('input[aria-label="Doctrine name"]', 'Armor Abaddon');
  await typeInto('textarea[aria-label="Paste an EFT fitting, DNA string, or your local fit reference"]', '[Abaddon, Doctrine]');
  await driver.findElement(By.css('textarea[aria-label^="Paste an EFT"]')).sendKeys(Key.ENTER, 'Large Armor Repairer II');
  await mouseClick(driver, await driver.findElement(By.xpath('//button[normalize-space(.)="SAVE LOCAL PACKAGE"]')));
  await waitUntil(async () => (await textOf(driver, '.corp-board-packages .corp-board-row strong')) === 'Armor Abaddon', 'the package row');

  await quitApp(driver);
  let left = '';
  try {
    left = readClipboard();
  } catch {
    // xclip fails when no one owns the clipboard any more.
  }
  assert.equal(left, '', 'the copied fit text left with the app');

  await startApp(driver, { keepProfile: true, windowSize: WINDOW });
  await openSection(driver, 'CORPORATION');
  await waitUntil(async () => (await textOf(driver, '.corp-board-operations .corp-board-row'))?.startsWith('Sunday armor fleet'), 'the operation');
  assert.match(await textOf(driver, '.corp-board-operations .corp-board-row'), /PVP · time not set · Amarr/);
  assert.match(await textOf(driver, '.corp-board-packages .corp-board-row'), /^Armor Abaddon\s+PVP · No notes/);
});

// needs: ccp-sim
// ESI's error limit in the real app against the simulator: once the limit is
// spent, no ESI request of any kind leaves until CCP's reset (read from the
// simulator's request log), the frame says so with the time left, stored
// answers are shown as CACHED DATA, and reads resume after the reset. Then an
// outage (503) after a good load: stored training, fits and roles stay, and
// CHARACTERS says the refresh failed.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  appForFile, clickButton, openSection, PILOTS, saveScreenshot, signIn, simControl, sleep, textOf, waitUntil,
} from './app-harness.mjs';

const RESET_SECONDS = 20;
const NOTICE = /^ESI error limit reached\. Requests are paused until CCP resets it\. Requests resume in (\d+) seconds?\.$/;

// Answers expire at once, so every later read would ask ESI again.
const driver = appForFile({ resetSimulator: true, simulatorSettings: { expiresOffsetSeconds: 1 } });

const esiRequests = async () => (await simControl('GET', '/requests?service=esi')).requests;
const badge = (section) => textOf(driver, `${section} .page-header .data-badge`);

test('a spent error limit holds every ESI request until the reset; stored answers are shown meanwhile', async () => {
  await signIn(driver, PILOTS.aura);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await textOf(driver, '.character-affiliation'))?.startsWith('Vesper Deep Industries'), 'her identity', 20000);
  await waitUntil(async () => (await badge('.characters-workspace')) === 'LIVE DATA', 'live training', 20000);

  // The next ESI request spends the limit; CCP then refuses everything for RESET_SECONDS.
  await simControl('POST', '/faults', { kind: 'error-limit-spent', resetSeconds: RESET_SECONDS });
  await openSection(driver, 'MARKET');
  await waitUntil(async () => NOTICE.test((await textOf(driver, '.esi-pause-notice')) ?? ''), 'the pause notice', 20000);
  const spent = (await esiRequests()).find((r) => r.fault === 'error-limit-spent' && r.status === 420);
  assert.ok(spent, 'the request that spent the limit');
  const resetAt = Date.parse(spent.at) + RESET_SECONDS * 1000;

  // Everything that would read ESI now: CHARACTERS again (its answers have expired),
  // ROUTES (always asks), MY STUFF and a MARKET refresh.
  const firstLeft = Number(NOTICE.exec(await textOf(driver, '.esi-pause-notice'))[1]);
  // Her training was read moments ago and stays fresh until its Expires (up to a
  // second later, in whole seconds): let it expire, so CHARACTERS asks ESI and is refused.
  const trainingReadAt = Math.max(...(await esiRequests())
    .filter((r) => /\/skill(s|queue)\/$/.test(r.path)).map((r) => Date.parse(r.at)));
  await sleep(Math.max(0, trainingReadAt + 2000 - Date.now()));
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await badge('.characters-workspace')) === 'CACHED DATA', 'stored training as CACHED DATA', 20000);
  // The stored record stays, with one line saying the refresh failed and how old the data is.
  const refreshLine = /^Refresh failed: ESI error limit reached\. Requests are paused until CCP resets it\. Showing data from .*\d{4}.*\.$/;
  await waitUntil(async () => refreshLine.test((await textOf(driver, '.characters-workspace .refresh-failed')) ?? ''),
    'CHARACTERS says its refresh failed', 20000);
  assert.match(await textOf(driver, '.character-summary'), /LAST UPDATED\s+\d+\/\d+\/\d+, /);
  await waitUntil(async () => (await textOf(driver, '.character-affiliation'))?.startsWith('Vesper Deep Industries'),
    'the stored identity', 20000);
  await saveScreenshot(driver, 'esi-error-limit');
  await openSection(driver, 'COMMAND');
  await waitUntil(async () => refreshLine.test((await textOf(driver, '.command-dashboard .refresh-failed')) ?? ''),
    'COMMAND says its refresh failed', 20000);
  await openSection(driver, 'ROUTES');
  await openSection(driver, 'MY STUFF');
  await openSection(driver, 'MARKET');
  await clickButton(driver, 'REFRESH');
  await sleep(2000);
  const laterLeft = Number(NOTICE.exec(await textOf(driver, '.esi-pause-notice'))[1]);
  assert.ok(laterLeft < firstLeft, `the time left counts down (${firstLeft} s, then ${laterLeft} s)`);

  // Wait out CCP's reset, then read the log: nothing went to ESI meanwhile.
  await sleep(Math.max(0, resetAt - Date.now()) + 500);
  const during = (await esiRequests()).filter((r) => r.seq > spent.seq && Date.parse(r.at) < resetAt);
  assert.deepEqual(during.map((r) => r.path), [], 'no ESI request while the limit was spent');

  // After the reset the notice goes and reads go out again.
  await waitUntil(async () => (await textOf(driver, '.esi-pause-notice')) === null, 'the notice to go', 5000);
  const before = (await esiRequests()).at(-1).seq;
  await clickButton(driver, 'REFRESH');
  await waitUntil(async () => (await esiRequests()).some((r) => r.seq > before && r.status === 200), 'a read after the reset', 10000);
});

test('an outage after a good load keeps the stored record, fits and roles, and says the refresh failed', async () => {
  await simControl('DELETE', '/faults');
  await openSection(driver, 'CORPORATION');
  await waitUntil(async () => (await textOf(driver, '.corp-roles .eyebrow')) === 'CCP ESI / LIVE DATA', 'live roles', 20000);
  await waitUntil(async () => (await driver.executeScript('return document.querySelectorAll(".corp-fit-row").length')) === 4,
    'her saved fits', 20000);
  // A good load (ESI may confirm the stored answer with a 304): no refresh-failed line.
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => (await textOf(driver, '.character-summary')) !== null, 'her training', 20000);
  assert.equal(await textOf(driver, '.characters-workspace .refresh-failed'), null);

  // ESI answers 503 from now on; every stored answer has expired.
  await simControl('POST', '/faults', { kind: 'server-error', status: 503, count: 'unlimited' });
  await openSection(driver, 'CORPORATION');
  await waitUntil(async () => (await textOf(driver, '.corp-roles .eyebrow')) === 'CCP ESI / CACHED DATA', 'stored roles', 20000);
  assert.match(await textOf(driver, '.corp-roles'), /Factory Manager/);
  assert.equal(await driver.executeScript('return document.querySelectorAll(".corp-fit-row").length'), 4);
  await openSection(driver, 'CHARACTERS');
  await waitUntil(async () => /^Refresh failed: ESI returned 503\. Showing data from .+\.$/.test(
    (await textOf(driver, '.characters-workspace .refresh-failed')) ?? ''), 'the refresh-failed line', 20000);
  assert.equal(await badge('.characters-workspace'), 'CACHED DATA');
  await simControl('DELETE', '/faults');
});

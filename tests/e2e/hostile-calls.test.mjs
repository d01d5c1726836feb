// What ESI and the page can do to the gateway in the real app: a redirect to a
// path outside the allow-list, and 1,100 calls at once while a pilot signs in.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import { appForFile, PILOTS, signIn, simControl, simulatorUrls, waitUntil } from './app-harness.mjs';
import { bundleForPage, inPage } from './page-bundle.mjs';

const BUNDLE = 'OrvellaHostCommands';
const PUBLIC_PATH = '/v2/universe/system_kills/';
const UNREADABLE = 'CCP ESI returned a response that ORVELLA could not read.';

const driver = appForFile({
  resetSimulator: true,
  setup: async () => driver.executeScript(await bundleForPage(join(import.meta.dirname, 'host-commands.entry.ts'), BUNDLE)),
});

const esiPaths = async () => (await simControl('GET', '/requests?service=esi')).requests.map((r) => r.path);

test('a redirect to a path outside the allow-list ends the call and nothing is sent there', async () => {
  await simControl('DELETE', '/faults');
  // The same origin with a path the allow-list refuses, and another origin.
  for (const location of ['/v1/status/?leak=1', `${simulatorUrls().zkill}${PUBLIC_PATH}`]) {
    await simControl('POST', '/faults', { path: PUBLIC_PATH, kind: 'redirect', location });
    const answer = await inPage(driver, BUNDLE,
      'try { return { status: (await page.fetchEveEsi(args.path)).status }; } catch (e) { return { error: String(e?.message ?? e) }; }',
      { path: PUBLIC_PATH });
    assert.deepEqual(answer, { error: UNREADABLE }, location);
  }
  assert.ok(!(await esiPaths()).some((path) => path.startsWith('/v1/status')), 'no request to the refused path');
  const zkill = (await simControl('GET', '/requests?service=zkill')).requests;
  assert.deepEqual(zkill.map((r) => r.path), [], 'no request to the other origin');
});

test('1,100 calls at once are all answered, and a sign-in completes meanwhile', async () => {
  await simControl('DELETE', '/faults');
  // Each answer takes a moment, so the calls pile up in the host together.
  await simControl('POST', '/faults', { path: PUBLIC_PATH, kind: 'delay', delayMs: 200, count: 'unlimited' });
  await driver.executeScript(`
    const page = window.${BUNDLE};
    window.crowd = null;
    Promise.allSettled(Array.from({ length: 1100 }, () => page.fetchEveEsi(arguments[0])))
      .then((all) => { window.crowd = all.map((r) => (r.status === 'fulfilled' ? r.value.status : String(r.reason?.message))); });`,
  PUBLIC_PATH);
  await signIn(driver, PILOTS.aura);
  const answers = await waitUntil(() => driver.executeScript('return window.crowd'), 'every call answered', 120_000);
  const tally = {};
  for (const answer of answers) tally[answer] = (tally[answer] ?? 0) + 1;
  assert.deepEqual(tally, { 200: 1100 });
  await simControl('DELETE', '/faults');
});

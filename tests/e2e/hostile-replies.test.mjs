// Answers the gateways accept but no CCP service gives (32 MiB bodies of
// control bytes, of invalid UTF-8, a 32 MiB gzip answer), answers they refuse
// (an endless body, a gzip bomb) and arguments no UI sends (100,000 levels
// deep), put to the real app through the UI's own host commands: each gets its
// answer, and the app process grows by about the body once, not by copies of
// it. The bounds here are generous (they catch a copy too many); the exact
// figures come from bench/replies.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import { appForFile, appPids, simControl } from './app-harness.mjs';
import { inMb, peakGrowthDuring, waitForSteadyResident, webProcessesOf } from './app-memory.mjs';
import { HOSTILE_REPLIES } from './hostile-replies.mjs';
import { bundleForPage, inPage } from './page-bundle.mjs';

const BUNDLE = 'OrvellaHostCommands';
const MB = 1e6;

const driver = appForFile({
  resetSimulator: true,
  keepTour: true,
  setup: async () => driver.executeScript(await bundleForPage(join(import.meta.dirname, 'host-commands.entry.ts'), BUNDLE)),
});

for (const reply of HOSTILE_REPLIES) {
  const bound = reply.accepted ? 2 * reply.bodyBytes + 100 * MB : 100 * MB;
  test(`${reply.name}: ${reply.accepted ? 'delivered' : 'refused'}, the app growing by under ${inMb(bound)}`, async (t) => {
    await simControl('DELETE', '/faults');
    if (reply.fault) await simControl('POST', '/faults', { count: 'unlimited', ...reply.fault });
    const [appPid] = appPids();
    await waitForSteadyResident(appPid);
    const { value, growth, others } = await peakGrowthDuring(appPid, () => inPage(driver, BUNDLE, reply.call, reply.args),
      webProcessesOf(appPid));
    t.diagnostic(`app process grew by ${inMb(growth)}, its web process by ${inMb(others[0]?.growth ?? NaN)}`);
    assert.deepEqual(value, reply.expected);
    assert.ok(growth < bound, `the app process grew by ${inMb(growth)}`);
  });
}

test('the app carries on after them', async () => {
  await simControl('DELETE', '/faults');
  assert.equal(appPids().length, 1);
  const value = await inPage(driver, BUNDLE, 'const r = await page.fetchEveEsi(args.path); return [r.status, JSON.parse(r.body).name];',
    { path: '/v3/universe/types/34/' });
  assert.deepEqual(value, [200, 'Tritanium']);
});

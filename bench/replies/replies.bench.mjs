// How much one hostile answer grows the app process, in the real app: the
// simulator's ESI and zKillboard answer with a large, endless or bomb body
// (its hostile faults), the page asks for it through the UI's own host
// commands, and the app process's peak resident size (VmHWM, reset before
// each case; RSS sampled every 10 ms as a cross-check) is compared with the
// size it had when the call started. Every case runs in a freshly started app.
// Run through the real-app runner (Xvfb, keyring, simulator, WebKitWebDriver):
//
//   tests/e2e/run-app-tests.sh build/test ../../bench/replies/replies.bench.mjs
//
// Targets: an answer the gateway accepts grows the app by at most
// 1.5 × body + 50 MB; a refused one (and arguments nested too deeply) by at
// most 50 MB. The web process's growth is printed beside it.
// needs: ccp-sim
// time limit: 20 min
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { appForFile, appPids, quitApp, simControl, startApp } from '../../tests/e2e/app-harness.mjs';
import { inMb, peakGrowthDuring, waitForSteadyResident, webProcessesOf } from '../../tests/e2e/app-memory.mjs';
import { bundleForPage, inPage } from '../../tests/e2e/page-bundle.mjs';
import { HOSTILE_REPLIES } from '../../tests/e2e/hostile-replies.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const BUNDLE = 'OrvellaHostCommands';
const MB = 1e6;

const driver = appForFile({ resetSimulator: true, start: false });

test('app process growth per hostile answer', async (t) => {
  const script = await bundleForPage(join(here, '..', '..', 'tests', 'e2e', 'host-commands.entry.ts'), BUNDLE);
  const lines = [`binary: ${process.env.ORVELLA_APP}`,
    `${'answer'.padEnd(52)} ${'outcome'.padEnd(36)} ${'app growth (sampled)'.padEnd(22)} ${'target'.padEnd(16)} web process growth`];
  for (const reply of HOSTILE_REPLIES) {
    await simControl('DELETE', '/faults');
    if (reply.fault) await simControl('POST', '/faults', { count: 'unlimited', ...reply.fault });
    await startApp(driver, { keepTour: true });
    await driver.executeScript(script);
    const [appPid] = appPids();
    const [webPid] = webProcessesOf(appPid);
    await waitForSteadyResident(appPid);
    const target = reply.accepted ? 1.5 * reply.bodyBytes + 50 * MB : 50 * MB;
    try {
      const { value, growth, sampledGrowth, others } = await peakGrowthDuring(appPid,
        () => inPage(driver, BUNDLE, reply.call, reply.args), webPid ? [webPid] : []);
      lines.push([
        reply.name.padEnd(52),
        reply.describe(value).padEnd(36),
        `${inMb(growth)} (${inMb(sampledGrowth)})`.padEnd(22),
        `≤ ${inMb(target)} ${growth <= target ? 'met' : 'MISSED'}`.padEnd(16),
        inMb(others[0]?.growth ?? NaN),
      ].join(' '));
    } catch (error) {
      lines.push(`${reply.name.padEnd(52)} ${error.message} (target ≤ ${inMb(target)}: MISSED)`);
    }
    t.diagnostic(lines.at(-1));
    await quitApp(driver).catch(() => {});  // a runaway app was killed
  }
  await simControl('DELETE', '/faults');
  console.log(lines.join('\n'));
});

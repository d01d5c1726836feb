// How long the real app takes to end after SIGTERM (a session logout, `kill`,
// systemd stopping it). Run through the real-app runner, which starts Xvfb,
// the keyring, the simulator and WebKitWebDriver:
//
//   tests/e2e/run-app-tests.sh build/test ../../bench/exit/exit.bench.mjs
//
// Six moments, three times each: the shell just shown; a pilot signed in with
// her background sync under way; the 120,000-row hangar loading; ESI answers
// held back; a plain start (no WebDriver) syncing a stored pilot; a sign-in
// waiting on the loopback listener. Prints the time from the signal to the
// end of the app's process and to the end of every process it started (the
// web engine's, which a session logout waits for too), median and slowest,
// with each round's figures per process on stderr. Target: all within 1 s.
// needs: ccp-sim
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import {
  appPids, callHost, closeTourIfOpen, hasEnded, launchPlain, PILOTS, processTree, resetSimulator, signIn, simControl,
  sleep, startOnShell, waitUntil,
} from '../../tests/e2e/app-harness.mjs';

const ORRIN = { id: '90000005', name: 'Orrin Kael' };
const ROUNDS = 3;
const TARGET_MS = 1000;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return { median, slowest: sorted.at(-1), text: `${median.toFixed(0)} / ${sorted.at(-1).toFixed(0)}` };
}

// Sends SIGTERM to the app and times the end of each of its processes.
async function timeExit() {
  const [pid] = appPids();
  if (pid === undefined) throw new Error('no app is running');
  const tree = processTree(pid);
  const names = new Map(tree.map((each) => [each, readFileSync(`/proc/${each}/comm`, 'utf8').trim()]));
  const ended = new Map();
  const start = process.hrtime.bigint();
  const elapsed = () => Number(process.hrtime.bigint() - start) / 1e6;
  process.kill(pid, 'SIGTERM');
  // Looked at every 10 ms (the test harness' waits look every 100 ms).
  while (ended.size < tree.length) {
    for (const each of tree) if (!ended.has(each) && hasEnded(each)) ended.set(each, elapsed());
    if (elapsed() > 60_000) throw new Error(`the app's processes ${tree.filter((p) => !hasEnded(p))} still run 60 s after SIGTERM`);
    await sleep(10);
  }
  const detail = tree.map((each) => `${names.get(each)} ${ended.get(each).toFixed(0)}`).join(', ');
  return { app: ended.get(pid), all: Math.max(...ended.values()), processes: tree.length, detail };
}

// Each opens the app at that moment and hands back its WebDriver session (or
// null for a plain start).
const moments = {
  'shell shown': async () => {
    const driver = await startOnShell();
    await closeTourIfOpen(driver);
    return driver;
  },
  'pilot signed in, sync under way': async () => {
    const driver = await startOnShell();
    await closeTourIfOpen(driver);
    await signIn(driver, PILOTS.aura);
    return driver;
  },
  '120,000-row hangar loading': async () => {
    await resetSimulator();
    const driver = await startOnShell();
    await closeTourIfOpen(driver);
    await signIn(driver, ORRIN);
    await sleep(3000);
    return driver;
  },
  'ESI answers held back 12 s': async () => {
    await resetSimulator();
    await simControl('POST', '/faults', { kind: 'delay', delayMs: 12_000, path: '/v*/characters/*', count: 'unlimited' });
    const driver = await startOnShell();
    await closeTourIfOpen(driver);
    await signIn(driver, PILOTS.aura);
    await sleep(1000);
    return driver;
  },
  'plain start, stored pilot syncing': async () => {
    await resetSimulator();
    const driver = await startOnShell();
    await closeTourIfOpen(driver);
    await signIn(driver, ORRIN);
    await driver.quit();
    await waitUntil(() => appPids().length === 0, 'the signing-in run to end', 60_000);
    launchPlain();
    await waitUntil(() => appPids().length === 1, 'the plain start');
    await sleep(6000);
    return null;
  },
  'sign-in listener waiting': async () => {
    const driver = await startOnShell();
    const started = await callHost(driver, { cmd: 'start_sso_callback_listener', args: {} });
    if (!started.ok) throw new Error(started.error);
    return driver;
  },
};

test('exit after SIGTERM', async () => {
  const rows = [];
  for (const [moment, open] of Object.entries(moments)) {
    const apps = [];
    const alls = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      const driver = await open();
      const { app, all, processes, detail } = await timeExit();
      apps.push(app);
      alls.push(all);
      console.error(`${moment}, round ${round + 1}: app ${app.toFixed(0)} ms, all ${processes} processes ${all.toFixed(0)} ms (${detail})`);
      await driver?.quit().catch(() => {});  // the session's app is gone already
      await waitUntil(() => appPids().length === 0, 'no app left');
    }
    await simControl('DELETE', '/faults');
    rows.push({ moment, app: summary(apps), all: summary(alls) });
  }
  console.log('\nExit after SIGTERM in ms (median / slowest), target under %d ms:', TARGET_MS);
  console.log(`  ${''.padEnd(34)} ${'the app'.padStart(15)} ${'with its web engine'.padStart(22)}`);
  for (const { moment, app, all } of rows) {
    const within = all.slowest < TARGET_MS ? 'within' : 'OVER';
    console.log(`  ${moment.padEnd(34)} ${app.text.padStart(15)} ${all.text.padStart(22)}  ${within}`);
  }
});

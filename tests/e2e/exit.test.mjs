// A session logout or `kill` (SIGTERM): the app ends with its web engine,
// frees the sign-in port and keeps what the page had stored. How fast it ends
// is measured by bench/exit.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { test } from 'node:test';

import {
  appOwnsBusName, appPath, appPids, callHost, closeTourIfOpen, hasEnded, listeningSocketsOf, processTree, startOnShell,
  waitUntil,
} from './app-harness.mjs';

const refused = (port) => new Promise((resolve) => {
  const socket = connect(port, '127.0.0.1');
  socket.once('connect', () => { socket.destroy(); resolve(false); });
  socket.once('error', (error) => resolve(error.code === 'ECONNREFUSED'));
});

// "Max open files" of /proc/<pid>/limits: [soft, hard].
function openFileLimits(pid) {
  const line = readFileSync(`/proc/${pid}/limits`, 'utf8').split('\n').find((each) => each.startsWith('Max open files'));
  return line.slice(14).trim().split(/\s+/).slice(0, 2);
}

test('started with the usual low open-file limit, the app raises it to the hard limit, and SIGTERM ends it with status 0', async () => {
  const [, hard] = openFileLimits(process.pid);
  // As a desktop session starts programs: a soft limit of 1,024 under a higher hard one.
  const app = spawn('prlimit', [`--nofile=1024:${hard}`, appPath], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  app.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => app.on('exit', (code, signal) => resolve({ code, signal })));
  const [pid] = await waitUntil(() => appPids().length === 1 && appPids(), 'the app to start');
  await waitUntil(() => listeningSocketsOf(pid).length === 0 && appOwnsBusName(), 'the app to run');
  assert.deepEqual(openFileLimits(pid), [hard, hard]);
  process.kill(pid, 'SIGTERM');
  assert.deepEqual(await exited, { code: 0, signal: null }, stderr);
});

test('SIGTERM ends the app and its web engine, frees the sign-in port and keeps what the page stored', async () => {
  let driver = await startOnShell();
  try {
    await closeTourIfOpen(driver);
    const [pid] = appPids();

    const started = await callHost(driver, { cmd: 'start_sso_callback_listener', args: {} });
    assert.ok(started.ok, started.error);
    assert.notDeepEqual(listeningSocketsOf(pid), [], 'the sign-in listener waits');
    await driver.executeScript('localStorage.setItem("orvella.exit-probe.v1", "stored just before the signal")');

    const tree = processTree(pid);
    assert.ok(tree.length >= 3, `the app and its web engine: ${tree}`);
    process.kill(pid, 'SIGTERM');
    await waitUntil(() => tree.every(hasEnded), 'the app and every process it started to end', 10_000);
    assert.equal(await refused(8765), true, 'nothing listens on the sign-in port any more');
  } finally {
    await driver.quit().catch(() => {});  // the app is gone already
  }

  driver = await startOnShell({ keepProfile: true });
  try {
    assert.equal(await driver.executeScript('return localStorage.getItem("orvella.exit-probe.v1")'),
      'stored just before the signal');
  } finally {
    await driver.quit();
  }
});

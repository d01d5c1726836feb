// Plain launches (no --automation) of the real app under the private session bus.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import {
  appOwnsBusName, appPids, launchPlain, listeningSocketsOf, outputDir, sleep, stopAppProcesses, waitForWindowOf,
  waitUntil, windowLooks,
} from './app-harness.mjs';

mkdirSync(join(outputDir, 'screenshots'), { recursive: true });

// Whatever a failed case left running goes with the file.
after(() => stopAppProcesses({ settleMs: 0 }));

function childPids(pid) {
  try {
    return execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

// Waits until the launched copy shows its page (the window turns from the web
// view's empty white to the page's dark theme), failing at once with its
// output if it ends instead.
async function waitForPage(launched, name) {
  let exit;
  launched.exited.then((result) => { exit = result; });
  const shot = join(outputDir, 'screenshots', `${name}.png`);
  const window = await waitForWindowOf(launched.child.pid);
  await waitUntil(() => {
    if (exit) throw new Error(`the app stopped: ${JSON.stringify(exit)}`);
    const looks = windowLooks(window.id, shot);
    return looks !== null && looks.mean < 0.25;
  }, 'the page to be shown', 30000);
}

test('a second start hands over to the running copy and exits 0', async () => {
  assert.deepEqual(appPids(), [], 'no app may be running before this test');
  const first = launchPlain();
  await waitUntil(appOwnsBusName, 'the first copy to own its bus name');
  // Start-up, the page's loading included, must open no port.
  await waitForPage(first, 'single-instance');
  for (const pid of [first.child.pid, ...childPids(first.child.pid)]) {
    assert.deepEqual(listeningSocketsOf(pid), [], `process ${pid} listens on a port after start-up`);
  }

  const second = launchPlain(['eveauth-orvella://callback?code=abc', '--ignored-argument']);
  const secondExit = await Promise.race([second.exited, sleep(15000).then(() => 'still running')]);
  assert.deepEqual(secondExit, { code: 0, signal: null, stderr: '' });
  assert.deepEqual(appPids(), [first.child.pid]);

  first.child.kill('SIGTERM');
  const firstExit = await first.exited;
  assert.equal(firstExit.code, 0, firstExit.stderr);
  // The web profile (and with it localStorage) lives below XDG_DATA_HOME.
  assert.ok(existsSync(join(process.env.XDG_DATA_HOME, 'com.orvella.companion', 'webkit')));
});

test('without a session bus the app still starts', async () => {
  const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: 'disabled:' };
  const alone = launchPlain([], env);
  await waitForPage(alone, 'without-session-bus');
  assert.deepEqual(appPids(), [alone.child.pid]);
  alone.child.kill('SIGTERM');
  assert.equal((await alone.exited).code, 0);
});

// Plain launches (no --automation) of the real app under the private session bus.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { execFileSync } from 'node:child_process';

import { appOwnsBusName, appPids, launchPlain, listeningSocketsOf, sleep, waitUntil } from './app-harness.mjs';

function childPids(pid) {
  try {
    return execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

test('a second start hands over to the running copy and exits 0', async () => {
  assert.deepEqual(appPids(), [], 'no app may be running before this test');
  const first = launchPlain();
  await waitUntil(appOwnsBusName, 'the first copy to own its bus name');
  await sleep(1500);  // let the page load: start-up must still have opened no port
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
  const early = await Promise.race([alone.exited, sleep(4000).then(() => null)]);
  assert.equal(early, null, `the app stopped at once: ${JSON.stringify(early)}`);
  assert.deepEqual(appPids(), [alone.child.pid]);
  alone.child.kill('SIGTERM');
  assert.equal((await alone.exited).code, 0);
});

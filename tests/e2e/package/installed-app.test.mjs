// The installed Debian package, as a player meets it: started from its desktop
// entry, its window grouped with the entry, and sign-in links handed to it by
// the desktop. Run by scripts/test-package.sh with ORVELLA_APP=/usr/bin/orvella.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, test } from 'node:test';

import {
  appForFile, appOwnsBusName, appPath, appPids, looksDrawn, orvellaWindows, outputDir, quitApp, requireEnv, startApp, stopAppProcesses,
  stopProcess, waitForWindowOf, waitUntil, windowLooks, windowProperty,
} from '../app-harness.mjs';

const APP_ID = 'com.orvella.companion';
const installedEntry = `/usr/share/applications/${APP_ID}.desktop`;
const SCHEME_TYPE = 'x-scheme-handler/eveauth-orvella';
const buildTreeApp = requireEnv('ORVELLA_E2E_BUILD_APP');

// The second case drives the app; the others start it as a desktop would.
const driver = appForFile({ start: false });

// A copy left running by a failed case would take the next case's start
// over (single instance): whatever a case started ends with it.
afterEach(async () => {
  for (const binary of [appPath, buildTreeApp]) await stopAppProcesses({ binary, settleMs: 0 });
});

test('started from its desktop entry, the installed ORVELLA shows the embedded page in a window grouped with the entry', async () => {
  const entry = readFileSync(installedEntry, 'utf8');
  assert.match(entry, /^Exec=orvella %u$/m);
  assert.match(entry, new RegExp(`^StartupWMClass=${APP_ID.replaceAll('.', '\\.')}$`, 'm'));
  assert.match(entry, new RegExp(`^Icon=${APP_ID.replaceAll('.', '\\.')}$`, 'm'));
  assert.equal(execFileSync('sh', ['-c', 'command -v orvella'], { encoding: 'utf8' }).trim(), appPath);
  assert.deepEqual(orvellaWindows(), [], 'no ORVELLA window may be open before this test');

  // As a launcher does: GLib reads the installed entry and runs its Exec line.
  // (No pipes: the app would inherit them and keep a synchronous call waiting.)
  const launched = spawnSync('gio', ['launch', installedEntry], { stdio: 'ignore', timeout: 20000 });
  assert.equal(launched.status, 0, 'gio launch');
  // The launched process first, so that it is stopped whatever happens next;
  // then its own window (short-lived windows come and go while it starts).
  const [pid] = await waitUntil(() => { const pids = appPids(); return pids.length > 0 && pids; }, 'the launched ORVELLA process', 20000);
  assert.deepEqual(appPids(), [pid], 'one running copy');
  try {
    const window = await waitForWindowOf(pid);
    // The launcher matches the window to the entry by WM_CLASS and application ID.
    assert.equal(window.instance, APP_ID);
    assert.equal(window.windowClass, APP_ID);
    assert.match(windowProperty(window.id, '_GTK_APPLICATION_ID') ?? '', new RegExp(`"${APP_ID.replaceAll('.', '\\.')}"`));
    assert.match(windowProperty(window.id, '_NET_WM_ICON') ?? '', /Icon \(32 x 32\)/);
    assert.ok(window.width >= 1060 && window.height >= 700, `window ${window.width}×${window.height}`);

    mkdirSync(join(outputDir, 'screenshots'), { recursive: true });
    const shot = join(outputDir, 'screenshots', 'installed-app.png');
    const looks = await waitUntil(() => {
      const seen = windowLooks(window.id, shot);
      return looksDrawn(seen) ? seen : undefined;
    }, 'the embedded page to be drawn (dark theme with content)', 30000);
    assert.ok(looks.mean < 0.25, `screenshot ${shot}`);
  } finally {
    await stopProcess(pid);
  }
});

test('xdg-open hands an eveauth-orvella link to the running copy through the desktop entry', async () => {
  // The package's triggers registered the scheme system-wide.
  const privateData = requireEnv('XDG_DATA_HOME');
  const query = (env) =>
    execFileSync('xdg-mime', ['query', 'default', SCHEME_TYPE], { encoding: 'utf8', env: { ...process.env, ...env } }).trim();
  assert.equal(query({}), `${APP_ID}.desktop`);

  // Registered in a private data directory only, with the system's hidden.
  const applications = join(privateData, 'applications');
  mkdirSync(applications, { recursive: true });
  copyFileSync(installedEntry, join(applications, `${APP_ID}.desktop`));
  execFileSync('update-desktop-database', [applications]);
  const privateOnly = { XDG_DATA_DIRS: join(requireEnv('ORVELLA_E2E_WORK'), 'no-system-data') };
  assert.equal(query(privateOnly), `${APP_ID}.desktop`);

  // The running copy keeps the single-instance rule under the driver.
  assert.deepEqual(appPids(), [], 'no ORVELLA may be running before this case');
  await startApp(driver, { appArgs: ['--keep-single-instance'], keepTour: true });
  try {
    const running = appPids();
    assert.equal(running.length, 1, `one running copy, found ${running}`);
    await driver.executeScript(`
      window.__deepLinks = [];
      window.addEventListener('deep-link://new-url', (event) => window.__deepLinks.push(event.detail));`);

    const link = 'eveauth-orvella://callback?code=package-test&state=abc';
    const opened = spawnSync('/usr/bin/xdg-open', [link], {
      encoding: 'utf8', timeout: 20000, env: { ...process.env, ...privateOnly },
    });
    assert.equal(opened.status, 0, `xdg-open (the second start's exit status): ${opened.stderr}`);
    const delivered = await waitUntil(async () => {
      const seen = await driver.executeScript('return window.__deepLinks');
      return seen.length ? seen : undefined;
    }, 'the page to hear deep-link://new-url');
    assert.deepEqual(delivered, [[link]]);
    assert.deepEqual(appPids(), running, 'the second start left no process behind');
  } finally {
    await quitApp(driver);
  }
});

test('start-up: the installed binary against the build tree\'s', async () => {
  // Figures only (no limit): time from exec to the mapped window, interleaved runs.
  const binaries = { installed: appPath, 'build tree': buildTreeApp };
  const times = Object.fromEntries(Object.keys(binaries).map((name) => [name, []]));
  for (let round = 0; round < 3; round += 1) {
    for (const [name, binary] of Object.entries(binaries)) {
      // A copy that has just ended may still hold the app's bus name for a
      // moment; a start then would hand over to it and exit.
      await waitUntil(() => !appOwnsBusName(), 'the previous copy to let go of its bus name');
      const t0 = performance.now();
      const child = spawn(binary, [], { stdio: 'ignore' });
      try {
        await waitForWindowOf(child.pid);
        times[name].push(performance.now() - t0);
      } finally {
        await stopProcess(child.pid);
      }
      await waitUntil(() => orvellaWindows().length === 0, 'the window to close');
    }
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  for (const [name, list] of Object.entries(times)) {
    console.log(`start-up to a mapped window, ${name} (${binaries[name]}): median ${median(list).toFixed(0)} ms ` +
      `(${list.map((t) => t.toFixed(0)).join(', ')})`);
  }
});

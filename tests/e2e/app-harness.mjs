// The real-app tests' harness: the app's WebDriver sessions and their life
// over a test file. Tests import everything they need from here; the pieces
// live beside it (harness-basics, app-processes, ccp-simulator, app-page).
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, beforeEach } from 'node:test';
import { Builder, By, until } from 'selenium-webdriver';

import { stopAppProcesses } from './app-processes.mjs';
import { resetSimulator, simControl } from './ccp-simulator.mjs';
import { appPath, requireEnv } from './harness-basics.mjs';
import { closeTourIfOpen, setWindowSize, signIn } from './app-page.mjs';

export * from './harness-basics.mjs';
export * from './app-processes.mjs';
export * from './ccp-simulator.mjs';
export * from './app-page.mjs';

// The app's web profile (localStorage and caches); it outlives a session.
export const webProfileDirs = ['XDG_DATA_HOME', 'XDG_CACHE_HOME']
  .map((name) => join(requireEnv(name), 'com.orvella.companion'));

// A WebDriver session on a new copy of the app. Every session is a first start:
// the web profile of earlier sessions is removed (keyring entries stay), unless
// the test restarts on purpose. A copy still running from before is stopped
// first, as it would keep its profile in use. The runner's launcher execs the
// app with its output kept in log files.
export async function startAppSession({ keepProfile = false, args = [] } = {}) {
  if (!keepProfile) {
    await stopAppProcesses();
    for (const dir of webProfileDirs) rmSync(dir, { recursive: true, force: true });
  }
  return new Builder()
    .usingServer(requireEnv('ORVELLA_WEBDRIVER_URL'))
    .withCapabilities({
      browserName: 'orvella',
      'webkitgtk:browserOptions': { binary: process.env.ORVELLA_E2E_LAUNCHER || appPath, args: ['--automation', ...args] },
    })
    .build();
}

// A fresh session on the rendered shell, with the first-start tour still open.
export async function startOnShell(options) {
  const driver = await startAppSession(options);
  await driver.wait(until.elementLocated(By.css('.app-shell')), 15000, 'the shell to render');
  return driver;
}

// ---- One app per test file ----------------------------------------------------

const sessions = new WeakMap();
const START_LIMIT_MS = 120_000;
const QUIT_LIMIT_MS = 20_000;

const withinMs = (promise, ms, what) => Promise.race([
  promise,
  new Promise((_, reject) => { setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms).unref(); }),
]);

class AppSession {
  live;  // the WebDriver of the running copy, if any

  // Starts the app on the shell. Options: keepProfile (a restart), keepTour
  // (leave the first-start tour open), windowSize {width, height}, signIn (a
  // pilot of PILOTS), appArgs (more command-line arguments).
  async start({ keepProfile = false, keepTour = false, windowSize, signIn: pilot, appArgs = [] } = {}) {
    if (this.live) await this.quit({ cleanUp: true });  // left running by a failed test
    this.live = await startOnShell({ keepProfile, args: appArgs });
    if (windowSize) await setWindowSize(this.live, windowSize);
    if (!keepTour) await closeTourIfOpen(this.live);
    if (pilot) await signIn(this.live, pilot);
  }

  // Ends the session and waits until the app has ended. A copy that does not
  // end by itself within 10 s (or a session that no longer answers) is
  // stopped; that is a failure unless `cleanUp` (the file is over anyway).
  async quit({ cleanUp = false } = {}) {
    const live = this.live;
    this.live = undefined;
    let failure;
    if (live) await withinMs(live.quit(), QUIT_LIMIT_MS, 'ending the WebDriver session').catch((error) => { failure = error; });
    const stopped = await stopAppProcesses();
    if (stopped.length > 0) {
      failure ??= new Error(`the app did not end after its session was quit; stopped ${stopped.join(', ')}`);
      console.log(`stopped app processes left running: ${stopped.join(', ')}`);
    }
    if (failure && !cleanUp) throw failure;
  }
}

// The app for a whole test file: started before the file's first test and
// stopped after its last one, also when a test fails. Returns the file's
// `driver`: it stands for the WebDriver of the copy running at the moment,
// across restartApp. Options: those of AppSession.start; resetSimulator and
// simulatorSettings to prepare the simulator before the start; setup, an
// async function run once the app has started (the file's own set-up: Node
// runs a file's `before` hooks side by side, so set-up that needs the app goes
// here); and start: false for a file that starts the app itself (startApp).
export function appForFile(options = {}) {
  const session = new AppSession();
  const driver = new Proxy(Object.create(null), {
    get(_, name) {
      if (name === 'then' || typeof name === 'symbol') return undefined;
      if (!session.live) throw new Error(`the app is not running (driver.${name} was asked for)`);
      const value = session.live[name];
      return typeof value === 'function' ? value.bind(session.live) : value;
    },
  });
  sessions.set(driver, session);
  before(async () => {
    if (options.resetSimulator) await resetSimulator();
    if (options.simulatorSettings) await simControl('POST', '/settings', options.simulatorSettings);
    if (options.start !== false) await session.start(options);
    if (options.setup) await options.setup();
  }, { timeout: START_LIMIT_MS });
  // Which test was running shows in the output even when the runner has to
  // stop a file at its time limit.
  beforeEach((t) => console.log(`▶ ${t.name}`));
  after(() => session.quit({ cleanUp: true }), { timeout: QUIT_LIMIT_MS + 30_000 });
  return driver;
}

function sessionOf(driver) {
  const session = sessions.get(driver);
  if (!session) throw new Error('not the driver of appForFile');
  return session;
}

// Starts the file's app (a first start unless options.keepProfile).
export const startApp = (driver, options) => sessionOf(driver).start(options);

// Quits the file's app and waits until its process has ended (a failure when
// it does not end by itself).
export const quitApp = (driver) => sessionOf(driver).quit();

// Quits the file's app and starts it again on the same profile.
export async function restartApp(driver, options = {}) {
  await quitApp(driver);
  await startApp(driver, { ...options, keepProfile: true });
}


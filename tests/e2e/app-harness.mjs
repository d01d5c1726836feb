// Shared pieces of the real-app tests: the WebDriver session, the app's
// processes and small waits.
import { spawn, execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { Builder } from 'selenium-webdriver';

export const appPath = requireEnv('ORVELLA_APP');
export const outputDir = requireEnv('ORVELLA_E2E_OUT');
export const openedUrlsFile = requireEnv('ORVELLA_E2E_OPENED');

function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through run-app-tests.sh`);
  return value;
}

export async function startAppSession() {
  return new Builder()
    .usingServer(requireEnv('ORVELLA_WEBDRIVER_URL'))
    .withCapabilities({
      browserName: 'orvella',
      'webkitgtk:browserOptions': { binary: appPath, args: ['--automation'] },
    })
    .build();
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitUntil(check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// Calls a host command from the page exactly as the UI does and reports the
// settled promise as {ok, value} or {ok: false, error}.
export function callHost(driver, message) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.webkit.messageHandlers.orvella.postMessage(arguments[0]).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: error instanceof Error ? error.message : String(error) }));`,
    message,
  );
}

// PIDs of running app processes started from the binary under test.
export function appPids() {
  try {
    return execFileSync('pgrep', ['-x', '-f', `${appPath}( .*)?`], { encoding: 'utf8' })
      .split('\n')
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];  // pgrep exits 1 when nothing matches
  }
}

// Wall-clock start of a process in ms since the epoch (10 ms resolution).
export function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const startTicks = Number(fields[19]);
  const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
  return (bootSeconds + startTicks / ticksPerSecond) * 1000;
}

export function launchPlain(args = [], env = process.env) {
  const child = spawn(appPath, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, stderr })));
  return { child, exited };
}

// The unique app registers its ID on the session bus once it is running.
export function appOwnsBusName() {
  try {
    const reply = execFileSync('gdbus', ['call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path',
      '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.NameHasOwner', 'com.orvella.companion'],
    { encoding: 'utf8' });
    return reply.includes('true');
  } catch {
    return false;
  }
}

// TCP sockets a process listens on (from /proc/<pid>/net/tcp* and its fds).
export function listeningSocketsOf(pid) {
  const inodes = new Set();
  for (const file of ['tcp', 'tcp6']) {
    const lines = readFileSync(`/proc/${pid}/net/${file}`, 'utf8').trim().split('\n').slice(1);
    for (const line of lines) {
      const cols = line.trim().split(/\s+/);
      if (cols[3] === '0A') inodes.add(cols[9]);  // state LISTEN
    }
  }
  const owned = [];
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    try {
      const target = readlinkSync(`/proc/${pid}/fd/${fd}`);
      const match = /^socket:\[(\d+)\]$/.exec(target);
      if (match && inodes.has(match[1])) owned.push(match[1]);
    } catch { /* fd closed meanwhile */ }
  }
  return owned;
}

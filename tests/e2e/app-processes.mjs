// The app's processes and windows as the operating system sees them: finding
// the copies of the binary under test, stopping them, and their X windows.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync, readlinkSync, realpathSync } from 'node:fs';
import { basename } from 'node:path';

import { appPath, sleep, waitUntil } from './harness-basics.mjs';

// PIDs of running app processes started from the binary under test, however
// they were started (a launcher runs the bare name found on PATH): processes
// of that name whose executable is that file.
export function appPids(binary = appPath) {
  const file = realpathSync(binary);
  let candidates;
  try {
    candidates = execFileSync('pgrep', ['-x', basename(file).slice(0, 15)], { encoding: 'utf8' })
      .split('\n')
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];  // pgrep exits 1 when nothing matches
  }
  return candidates.filter((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === file;
    } catch {
      return false;  // ended meanwhile, or a zombie
    }
  });
}

// A process and, depth first, every process it started (the web engine's).
export function processTree(pid) {
  let children = [];
  try {
    children = execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch { /* none */ }
  return [pid, ...children.flatMap(processTree)];
}

// True once the process has ended: gone, or a zombie its parent (or init)
// has yet to collect.
export function hasEnded(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).startsWith('Z');
  } catch {
    return true;
  }
}

export function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Ends one process: SIGTERM, then SIGKILL if it is still there after
// `graceMs`. Resolves once it is gone.
export async function stopProcess(pid, graceMs = 10_000) {
  if (!isRunning(pid)) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    return;
  }
  try {
    await waitUntil(() => !isRunning(pid), `process ${pid} to end`, graceMs);
  } catch {
    try { process.kill(pid, 'SIGKILL'); } catch { /* ended meanwhile */ }
    await waitUntil(() => !isRunning(pid), `process ${pid} to end after SIGKILL`, 5_000);
  }
}

// Stops every copy of the binary still running, after giving copies that are
// already on their way out `settleMs` to end by themselves. Returns the PIDs
// that had to be stopped.
export async function stopAppProcesses({ binary = appPath, settleMs = 10_000 } = {}) {
  const deadline = Date.now() + settleMs;
  while (appPids(binary).length > 0 && Date.now() < deadline) await sleep(100);
  const left = appPids(binary);
  await Promise.all(left.map((pid) => stopProcess(pid)));
  return left;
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

// Starts the binary without WebDriver. The caller stops it (stopProcess) in a
// `finally` or an `after` hook.
export function launchPlain(args = [], env = process.env, binary = appPath) {
  const child = spawn(binary, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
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

// ---- Windows on the test's X server ------------------------------------------

// Windows titled "ORVELLA" larger than GDK's 10×10 client-leader window (which
// carries the title too), with their WM_CLASS. Short-lived windows come and go
// while the app starts, so a window listed here may be gone a moment later.
export function orvellaWindows() {
  const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  return [...tree.matchAll(/^\s*(0x[0-9a-f]+) "ORVELLA": \("([^"]*)" "([^"]*)"\)\s+(\d+)x(\d+)/gm)]
    .map(([, id, instance, windowClass, width, height]) => ({ id, instance, windowClass, width: Number(width), height: Number(height) }))
    .filter((w) => w.width > 100 && w.height > 100);
}

// One X property of a window as xprop prints it, or null when the window has
// gone meanwhile.
export function windowProperty(id, property) {
  try {
    return execFileSync('xprop', ['-id', id, property], { encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return null;
  }
}

export function windowPid(id) {
  const match = /= (\d+)/.exec(windowProperty(id, '_NET_WM_PID') ?? '');
  return match ? Number(match[1]) : undefined;
}

// The app window of process `pid`: the "ORVELLA" window whose _NET_WM_PID
// names that process. Windows that vanish while they are looked at are passed
// over, and the search goes on until one is found or `timeoutMs` has passed.
export function waitForWindowOf(pid, timeoutMs = 20_000) {
  return waitUntil(() => {
    if (!isRunning(pid)) throw new Error(`process ${pid} ended before it showed a window`);
    return orvellaWindows().find((window) => windowPid(window.id) === pid);
  }, `the ORVELLA window of process ${pid}`, timeoutMs);
}

// Mean and spread of the window's pixels (0-1), from a capture saved to
// `file`; null when the window has gone. The page is drawn once the window
// turns from the web view's empty white to the dark theme with content.
export function windowLooks(id, file) {
  try {
    execFileSync('import', ['-window', id, file], { stdio: ['ignore', 'ignore', 'ignore'] });
  } catch {
    return null;
  }
  const [mean, spread] = execFileSync('convert', [file, '-colorspace', 'Gray', '-format', '%[fx:mean] %[fx:standard_deviation]', 'info:'],
    { encoding: 'utf8' }).trim().split(' ').map(Number);
  return { mean, spread };
}

export const looksDrawn = (looks) => looks !== null && looks.mean < 0.25 && looks.spread > 0.03;

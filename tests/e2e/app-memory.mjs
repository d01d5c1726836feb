// The memory of the app's processes, from /proc: the app process's resident
// size and its peak (which the kernel resets on request), and its web processes.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';

import { appPids } from './app-processes.mjs';
import { waitUntil } from './harness-basics.mjs';

const MB = 1e6;

function statusField(pid, name) {
  const match = new RegExp(`^${name}:\\s*(\\d+) kB$`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
  return match ? Number(match[1]) * 1024 : 0;
}

// Resident bytes now and at the peak since the last resetPeak.
export const residentBytes = (pid) => statusField(pid, 'VmRSS');
export const peakResidentBytes = (pid) => statusField(pid, 'VmHWM');

// Starts a new peak from the present resident size.
export function resetPeak(pid) {
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

// Waits until the process's resident size has held within 1 MB for a second
// (the app done starting up, say), so that what follows is measured alone.
export async function waitForSteadyResident(pid) {
  let last = residentBytes(pid);
  let steadySince = Date.now();
  await waitUntil(() => {
    const now = residentBytes(pid);
    if (Math.abs(now - last) > MB) steadySince = Date.now();
    last = now;
    return Date.now() - steadySince >= 1000;
  }, `process ${pid} to hold its size`, 60_000);
}

// A fault that grows a process without bound must not take the machine down
// with it: past this size the process is killed (and the case fails).
export const RUNAWAY_BYTES = 3e9;

// Follows a process's resident size every `everyMs` until stop(), which
// returns the largest size seen (a cross-check of VmHWM) and whether the
// process had to be killed for passing RUNAWAY_BYTES.
export function sampleResident(pid, everyMs = 10) {
  let most = 0;
  let killed = false;
  const take = () => {
    try {
      most = Math.max(most, residentBytes(pid));
    } catch { /* the process ended */ }
    if (most > RUNAWAY_BYTES && !killed) {
      killed = true;
      try { process.kill(pid, 'SIGKILL'); } catch { /* ended meanwhile */ }
    }
  };
  take();
  const timer = setInterval(take, everyMs);
  return { stop: () => { clearInterval(timer); if (!killed) take(); return { most, killed }; } };
}

// The peak growth of the app process `pid` (and of `others`, its web process)
// while `work` runs: each peak is reset first, so it counts from the resident
// size at the start. A process that runs away is killed; `work` then fails.
export async function peakGrowthDuring(pid, work, others = []) {
  const watched = [pid, ...others].map((each) => {
    resetPeak(each);
    return { pid: each, before: residentBytes(each), sampler: sampleResident(each) };
  });
  let value;
  let failure;
  try {
    value = await work();
  } catch (error) {
    failure = error;
  }
  const growths = watched.map(({ pid: each, before, sampler }) => {
    const { most, killed } = sampler.stop();
    let peak = most;
    try { peak = peakResidentBytes(each); } catch { /* killed */ }
    return { growth: peak - before, sampledGrowth: most - before, killed };
  });
  const runaway = growths.find((each) => each.killed);
  if (runaway) throw new Error(`a process grew past ${inMb(RUNAWAY_BYTES)} and was killed`);
  if (failure) throw failure;
  const [app, ...rest] = growths;
  return { value, ...app, others: rest };
}

export const inMb = (bytes) => `${(bytes / MB).toFixed(0)} MB`;

// The app's web processes: children of the app process named WebKitWebProcess.
export function webProcessesOf(appPid) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      if (/^Name:\s*WebKitWebProces/m.test(status) && /^PPid:\s*(\d+)$/m.exec(status)?.[1] === String(appPid)) {
        found.push(Number(pid));
      }
    } catch { /* the process ended meanwhile */ }
  }
  return found;
}

// Resident memory of the app's web processes, in MB: all of it, and the part
// that is the process's own (anonymous, not shared files).
export function webProcessMemoryMb() {
  let rss = 0;
  let own = 0;
  for (const pid of appPids().flatMap(webProcessesOf)) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      rss += Number(/^VmRSS:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
      own += Number(/^RssAnon:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
    } catch { /* the process ended meanwhile */ }
  }
  return { rss: rss / 1024, own: own / 1024 };
}

export const memoryText = ({ rss, own }) => `${Math.round(rss)} MB resident (${Math.round(own)} MB of it the process's own)`;

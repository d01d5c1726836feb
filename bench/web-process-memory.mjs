// Resident memory of the app's web processes (the children of the app under
// test), for the benchmarks that run in the real app.
import { readdirSync, readFileSync } from 'node:fs';

import { appPids } from '../tests/e2e/app-harness.mjs';

/** All of it, and the part that is the process's own (anonymous, not shared files), in MB. */
export function webProcessMemoryMb() {
  const app = new Set(appPids().map(String));
  let rss = 0;
  let own = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const name = /^Name:\s*(.*)$/m.exec(status)?.[1] ?? '';
      const parent = /^PPid:\s*(\d+)$/m.exec(status)?.[1];
      if (!name.startsWith('WebKitWebProces') || !app.has(parent)) continue;
      rss += Number(/^VmRSS:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
      own += Number(/^RssAnon:\s*(\d+) kB$/m.exec(status)?.[1] ?? 0);
    } catch { /* the process ended meanwhile */ }
  }
  return { rss: rss / 1024, own: own / 1024 };
}

export const memoryText = ({ rss, own }) => `${Math.round(rss)} MB resident (${Math.round(own)} MB of it the process's own)`;

// Searches the memory of running processes for byte patterns, through
// /proc/<pid>/maps, /proc/<pid>/pagemap and /proc/<pid>/mem (the tests run as
// the processes' owner). Only pages the process really holds are read, so a
// scan of WebKit's large reservations stays quick.
import { closeSync, openSync, readdirSync, readFileSync, readSync } from 'node:fs';

const PAGE = 4096;

// The process and every process started below it (WebKit's web and network processes).
export function processTree(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), { parent: Number(fields[1]), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) });
    } catch { /* ended meanwhile */ }
  }
  const tree = [{ pid: rootPid, name: parents.get(rootPid)?.name ?? '?' }];
  for (let i = 0; i < tree.length; i += 1) {
    for (const [pid, info] of parents) if (info.parent === tree[i].pid) tree.push({ pid, name: info.name });
  }
  return tree;
}

// Memory the process may have written to: anonymous memory, its heap and
// stacks, shared memory (WebKit's messages travel through memfd), and
// writable file mappings. Read-only files (libraries, fonts) cannot hold
// anything the process received.
function searchedRegions(pid) {
  return readFileSync(`/proc/${pid}/maps`, 'utf8').trim().split('\n').flatMap((line) => {
    const [range, perms, , , inode, ...rest] = line.trim().split(/\s+/);
    const path = rest.join(' ');
    if (!perms.startsWith('r') || ['[vvar]', '[vsyscall]', '[vvar_vclock]'].includes(path)) return [];
    const fileBacked = inode !== '0' && !path.startsWith('/memfd:') && !path.startsWith('/dev/shm/');
    if (fileBacked && perms[1] !== 'w') return [];
    const [start, end] = range.split('-').map((hex) => parseInt(hex, 16));
    return [{ start, end }];
  });
}

// Runs of pages that are present or swapped out, from the page map.
function residentRuns(pagemapFd, { start, end }) {
  const runs = [];
  const pages = (end - start) / PAGE;
  const batch = 65536;
  const entries = Buffer.alloc(batch * 8);
  let runStart = -1;
  for (let first = 0; first < pages; first += batch) {
    const count = Math.min(batch, pages - first);
    const got = readSync(pagemapFd, entries, 0, count * 8, ((start / PAGE) + first) * 8) / 8;
    for (let i = 0; i < count; i += 1) {
      const resident = i < got && (entries.readUInt8(i * 8 + 7) & 0xC0) !== 0;  // bit 63 present, 62 swapped
      const address = start + (first + i) * PAGE;
      if (resident && runStart < 0) runStart = address;
      if (!resident && runStart >= 0) {
        runs.push({ start: runStart, end: address });
        runStart = -1;
      }
    }
  }
  if (runStart >= 0) runs.push({ start: runStart, end });
  return runs;
}

function occurrences(haystack, needle) {
  let count = 0;
  for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, at + 1)) count += 1;
  return count;
}

/** Counts every occurrence of each pattern (Buffers) in the process's memory, in the patterns' order. */
export function countInProcess(pid, patterns) {
  const counts = patterns.map(() => 0);
  const chunk = 4 * 1024 * 1024;
  const buffer = Buffer.alloc(chunk);
  const memory = openSync(`/proc/${pid}/mem`, 'r');
  const pagemap = openSync(`/proc/${pid}/pagemap`, 'r');
  try {
    for (const region of searchedRegions(pid)) {
      let runs;
      try {
        runs = residentRuns(pagemap, region);
      } catch {
        continue;
      }
      for (const run of runs) {
        // A run is read whole when it fits, else in chunks that overlap by a pattern's length.
        const overlap = Math.max(0, ...patterns.map((p) => p.length - 1));
        for (let at = run.start; at < run.end; at += chunk - overlap) {
          const want = Math.min(chunk, run.end - at);
          let got;
          try {
            got = readSync(memory, buffer, 0, want, at);
          } catch {
            break;  // unmapped meanwhile, or a page that cannot be read
          }
          const view = buffer.subarray(0, got);
          const seam = at === run.start ? 0 : overlap;  // bytes searched with the previous chunk
          patterns.forEach((pattern, i) => {
            counts[i] += occurrences(view, pattern) - occurrences(view.subarray(0, seam), pattern);
          });
          if (got < want || at + want >= run.end) break;
        }
      }
    }
  } finally {
    closeSync(memory);
    closeSync(pagemap);
  }
  return counts;
}

/**
 * Copies of each group of texts, as UTF-8 and as UTF-16 (JavaScript keeps
 * strings in either form), in each process of the tree, in one pass:
 * [{pid, name, copies: {group: count}}].
 */
export function copiesInProcessTree(rootPid, groups) {
  const names = Object.keys(groups);
  const patterns = [];
  const owner = [];
  for (const name of names) {
    for (const text of groups[name]) {
      for (const encoding of ['utf8', 'utf16le']) {
        patterns.push(Buffer.from(text, encoding));
        owner.push(name);
      }
    }
  }
  return processTree(rootPid).map(({ pid, name }) => {
    const copies = Object.fromEntries(names.map((group) => [group, 0]));
    try {
      if (patterns.length) countInProcess(pid, patterns).forEach((n, i) => { copies[owner[i]] += n; });
    } catch {
      return { pid, name, copies, gone: true };
    }
    return { pid, name, copies };
  });
}

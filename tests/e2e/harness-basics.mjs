// What every piece of the real-app harness needs: the runner's settings and
// waits on conditions.
import { accessSync, constants, readdirSync } from 'node:fs';

export function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through run-app-tests.sh`);
  return value;
}

export const appPath = requireEnv('ORVELLA_APP');
export const outputDir = requireEnv('ORVELLA_E2E_OUT');
export const openedUrlsFile = requireEnv('ORVELLA_E2E_OPENED');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `check` until it returns a truthy value, which it resolves with.
export async function waitUntil(check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// For what must not happen: checks `check` throughout `ms` and fails at the
// first moment it does not hold. Used only where nothing observable marks the
// end of the work that could break it (a refused navigation, a request that
// must not be sent).
export async function holdsFor(check, what, ms) {
  const deadline = Date.now() + ms;
  do {
    if (!(await check())) throw new Error(`${what} stopped holding`);
    await sleep(100);
  } while (Date.now() < deadline);
  if (!(await check())) throw new Error(`${what} stopped holding`);
}

// Whether this machine has a GPU the app draws with: a DRM render node this
// process may open (the app decides the same way).
export function gpuRenderNodePresent() {
  let nodes = [];
  try { nodes = readdirSync('/dev/dri').filter((name) => name.startsWith('renderD')); } catch { /* no DRM devices */ }
  return nodes.some((name) => {
    try { accessSync(`/dev/dri/${name}`, constants.R_OK | constants.W_OK); return true; } catch { return false; }
  });
}

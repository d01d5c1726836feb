// The CCP simulator the runner started (tools/ccp-sim) and the stand-in
// system browser that follows its sign-in pages.
import { request } from 'node:http';
import { writeFileSync } from 'node:fs';

import { requireEnv } from './harness-basics.mjs';

// Test files that need it carry the line "// needs: ccp-sim" (the runner leaves
// them out for an app built against CCP's real services).
export const simulatorUrls = () => JSON.parse(requireEnv('ORVELLA_E2E_SIM'));

// Calls the simulator's control interface. node:http rather than fetch: the
// control port refuses requests that carry an Origin header.
export function simControl(method, path, body) {
  const payload = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = request(`${simulatorUrls().control}${path}`, {
      method,
      headers: payload ? { 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) } : {},
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => {
        if (res.statusCode >= 400) reject(new Error(`simulator ${method} ${path}: ${res.statusCode} ${text}`));
        else resolve(text ? JSON.parse(text) : null);
      });
    });
    req.on('error', reject);
    req.end(payload);
  });
}

export const resetSimulator = () => simControl('POST', '/reset');

// What the stand-in xdg-open does with the simulator's sign-in page:
// 'follow', 'tamper-state' or 'record' (see run-app-tests.sh).
export function setOpenerMode(mode) {
  writeFileSync(requireEnv('ORVELLA_E2E_OPENER_MODE'), `${mode}\n`);
}

#!/usr/bin/env node
// Runs the JSON-lines cases of bridge-cases.json against one orvella-bridge,
// with the CCP simulator on free ports:
//   node tests/bridge/run-bridge-cases.mjs <command that starts the bridge...>
// e.g. build/test/src/orvella-bridge, or scripts/wine-run.sh build/windows/src/orvella-bridge.exe.
// The vault cases write to the real credential store: run inside
// scripts/with-keyring.sh (Linux) or scripts/with-wine.sh (Windows).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { startSimulator } from '../../tools/ccp-sim/simulator.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { cases } = JSON.parse(readFileSync(join(here, 'bridge-cases.json'), 'utf8'));
const command = process.argv.slice(2);
if (command.length === 0) {
  console.error('usage: run-bridge-cases.mjs <command that starts orvella-bridge...>');
  process.exit(2);
}

let sim;
before(async () => {
  sim = await startSimulator({ portBase: 0 });
});
after(async () => {
  await sim?.close();
});

// Sends every line at once and collects one reply line per line sent.
function runBridge(lines, environment) {
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], command.slice(1), {
      env: { ...process.env, ORVELLA_ESI_BASE_URL: sim.urls.esi, ORVELLA_ZKILL_BASE_URL: sim.urls.zkill, ...environment },
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      output += text;
    });
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, replies: output.split('\n').filter((line) => line !== '') }));
    child.stdin.end(lines.map((line) => `${line}\n`).join(''));
  });
}

// Every key given in `expected` matches; "*" stands for any string.
function matches(actual, expected) {
  if (expected === '*') return typeof actual === 'string';
  if (expected === null || typeof expected !== 'object') return actual === expected;
  if (actual === null || typeof actual !== 'object') return false;
  return Object.entries(expected).every(([key, value]) => key in actual && matches(actual[key], value));
}

for (const c of cases) {
  test(c.name, async () => {
    const { code, replies } = await runBridge(c.send, c.environment ?? {});
    assert.equal(code, 0, 'orvella-bridge exits with 0 once its input ends');
    assert.equal(replies.length, c.replies.length, `one reply per line:\n${replies.join('\n')}`);
    c.replies.forEach((expected, i) => {
      const actual = JSON.parse(replies[i]);
      assert.ok(matches(actual, expected), `line ${i + 1}: ${c.send[i]}\n got ${replies[i].slice(0, 400)}\n want ${JSON.stringify(expected)}`);
      if (c.bodyStartsWith) assert.ok(actual.ok.body.startsWith(c.bodyStartsWith), actual.ok.body.slice(0, 80));
    });
  });
}

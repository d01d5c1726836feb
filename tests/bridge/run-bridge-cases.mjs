#!/usr/bin/env node
// Runs the JSON-lines cases of bridge-cases.json against one orvella-bridge,
// with the CCP simulator on free ports:
//   node tests/bridge/run-bridge-cases.mjs <command that starts the bridge...>
// e.g. build/test/src/orvella-bridge, or scripts/wine-run.sh build/windows/src/orvella-bridge.exe.
// The vault cases write to the real credential store: run inside
// scripts/with-keyring.sh (Linux) or scripts/with-wine.sh (Windows).
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { DEFAULT_CLIENT_ID, DEFAULT_REDIRECT_URI, startSimulator } from '../../tools/ccp-sim/simulator.mjs';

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

// "$CODE" in a line becomes an authorization code the simulator's SSO issued
// to Aura Vesper for the PKCE verifier "v" x 43, as a sign-in in the browser would.
const VERIFIER = 'v'.repeat(43);
async function authorizationCode() {
  const url = new URL(`${sim.urls.sso}/v2/oauth/authorize`);
  const challenge = createHash('sha256').update(VERIFIER).digest('base64url');
  for (const [key, value] of Object.entries({
    response_type: 'code', client_id: DEFAULT_CLIENT_ID, redirect_uri: DEFAULT_REDIRECT_URI, state: 'bridge-cases',
    code_challenge: challenge, code_challenge_method: 'S256', scope: 'esi-skills.read_skills.v1',
  })) url.searchParams.set(key, value);
  const answer = await fetch(url, { redirect: 'manual' });
  const code = new URL(answer.headers.get('location') ?? '').searchParams.get('code');
  if (!code) throw new Error(`the simulator issued no code: ${answer.status} ${answer.headers.get('location')}`);
  return code;
}

async function withCodes(lines) {
  const ready = [];
  for (const line of lines) ready.push(line.includes('$CODE') ? line.replaceAll('$CODE', await authorizationCode()) : line);
  return ready;
}

// Sends every line at once (or, for a case that reads what an earlier line
// left in the host, each line once the one before it is answered) and
// collects one reply line per line sent.
function runBridge(lines, environment, oneAtATime = false) {
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], command.slice(1), {
      env: {
        ...process.env, ORVELLA_ESI_BASE_URL: sim.urls.esi, ORVELLA_ZKILL_BASE_URL: sim.urls.zkill,
        ORVELLA_SSO_BASE_URL: sim.urls.sso, ...environment,
      },
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    let output = '';
    let sent = oneAtATime ? 1 : lines.length;
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      output += text;
      if (sent < lines.length && output.split('\n').length - 1 >= sent) {
        child.stdin.write(`${lines[sent]}\n`);
        sent += 1;
        if (sent === lines.length) child.stdin.end();
      }
    });
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, replies: output.split('\n').filter((line) => line !== '') }));
    const first = lines.slice(0, sent).map((line) => `${line}\n`).join('');
    if (sent === lines.length) child.stdin.end(first);
    else child.stdin.write(first);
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
    const { code, replies } = await runBridge(await withCodes(c.send), c.environment ?? {}, c.oneAtATime);
    assert.equal(code, 0, 'orvella-bridge exits with 0 once its input ends');
    assert.equal(replies.length, c.replies.length, `one reply per line:\n${replies.join('\n')}`);
    c.replies.forEach((expected, i) => {
      const actual = JSON.parse(replies[i]);
      assert.ok(matches(actual, expected), `line ${i + 1}: ${c.send[i]}\n got ${replies[i].slice(0, 400)}\n want ${JSON.stringify(expected)}`);
      if (c.bodyStartsWith) assert.ok(actual.ok.body.startsWith(c.bodyStartsWith), actual.ok.body.slice(0, 80));
    });
  });
}

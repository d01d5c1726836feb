// Tokens never enter the web view. The real app signs a pilot in, reads its
// data, refreshes after ESI refused a token and disconnects; every host command
// is then asked for what it answers, and the memory of the app and of WebKit's
// processes is searched for every token the simulator issued. Only the host
// may hold an access token, and only while the pilot is connected.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import {
  appForFile, appPids, cacheKeysOf, callHost, disconnectPilot, issuedTokens, PILOTS, SIM_CLIENT_ID, signIn, simControl,
  waitForConnectionStatus, waitUntil,
} from './app-harness.mjs';
import { copiesInProcessTree } from './process-memory.mjs';

const AURA = { characterId: PILOTS.aura.id, clientId: SIM_CLIENT_ID };
const SKILLS = `/v4/characters/${PILOTS.aura.id}/skills/`;
const JWT_SHAPE = /eyJ[\w-]{8,}\.eyJ[\w-]{8,}\.[\w-]{8,}/;

const driver = appForFile({ resetSimulator: true });

after(() => simControl('DELETE', '/faults'));

const issued = () => issuedTokens(PILOTS.aura);

// Copies of Aura's tokens per process after a step, reported as a diagnostic.
async function scan(step, t) {
  const tokens = await issued();
  const [app] = appPids();
  const processes = copiesInProcessTree(app, tokens);
  t.diagnostic(`${step}: ${tokens.refresh.length} refresh and ${tokens.access.length} access tokens issued; copies `
    + processes.map((p) => `${p.name} ${p.copies.refresh}/${p.copies.access}`).join(', '));
  assert.ok(processes.length >= 2, 'the scan found no WebKit process');
  return { app, processes };
}

const copies = (processes, kind, which = () => true) =>
  processes.filter(which).reduce((sum, p) => sum + p.copies[kind], 0);

test('the memory holds no refresh token after save, load and remove, and the web view no access token', async (t) => {
  // Save: the sign-in stores the refresh token the host received.
  await signIn(driver, PILOTS.aura);
  await waitUntil(async () => (await cacheKeysOf(driver, PILOTS.aura.id)).length > 0, 'the first asset sync', 20000);
  const saved = await scan('after the sign-in saved the token', t);
  assert.equal(copies(saved.processes, 'refresh'), 0);
  assert.equal(copies(saved.processes, 'access', (p) => p.pid !== saved.app), 0);

  // Load: ESI refuses the held token, so the next request loads the refresh
  // token from the keyring for a grant, and stores the rotated one.
  const grantsBefore = (await simControl('GET', '/refresh-tokens')).pilots[PILOTS.aura.id].generation;
  await simControl('POST', '/faults', { service: 'esi', path: SKILLS, kind: 'status', status: 401, count: 1 });
  const refused = await callHost(driver, { cmd: 'fetch_eve_esi', args: { path: SKILLS, characterId: PILOTS.aura.id } });
  assert.equal(refused.value?.status, 401);
  const refreshed = await callHost(driver, { cmd: 'refresh_eve_access', args: AURA });
  assert.equal(refreshed.ok, true, refreshed.error);
  assert.equal((await simControl('GET', '/refresh-tokens')).pilots[PILOTS.aura.id].generation, grantsBefore + 1);
  const loaded = await scan('after a grant loaded and rotated it', t);
  assert.equal(copies(loaded.processes, 'refresh'), 0);
  assert.equal(copies(loaded.processes, 'access', (p) => p.pid !== loaded.app), 0);

  // Remove: the disconnect revokes the token at CCP and takes it out of the keyring.
  await disconnectPilot(driver, PILOTS.aura);
  await waitForConnectionStatus(driver,
    'Character disconnected. Its protected EVE credential was removed from this device.');
  const removed = await scan('after the disconnect removed it', t);
  assert.equal(copies(removed.processes, 'refresh'), 0);
  assert.equal(copies(removed.processes, 'access'), 0, 'an access token outlived the disconnect');
  assert.equal((await simControl('GET', '/refresh-tokens')).pilots[PILOTS.aura.id].active, 0);
});

test('no host command answers with a token', async () => {
  await signIn(driver, PILOTS.aura);
  const listener = await callHost(driver, { cmd: 'start_sso_callback_listener', args: {} });
  const calls = [
    ['fetch_eve_authorization_endpoint', {}],
    ['exchange_eve_authorization_code', { code: 'not-a-code', codeVerifier: 'v'.repeat(43), clientId: SIM_CLIENT_ID }],
    ['refresh_eve_access', AURA],
    ['fetch_eve_esi', { path: SKILLS, characterId: PILOTS.aura.id }],
    ['fetch_eve_esi', { path: `/v5/characters/${PILOTS.aura.id}/assets/?page=1`, characterId: PILOTS.aura.id }],
    ['fetch_eve_esi', { path: '/v2/universe/system_kills/' }],
    ['fetch_zkill_system_activity', { solarSystemId: 30000142 }],
    ['take_sso_callback', {}],
    ['stop_sso_callback_listener', {}],
    ['save_eve_refresh_token', { record: { characterId: PILOTS.aura.id, refreshToken: 'x' } }],
    ['load_eve_refresh_token', { characterId: PILOTS.aura.id }],
    ['remove_eve_refresh_token', { characterId: PILOTS.aura.id }],
    ['disconnect_eve_pilot', AURA],
    ['refresh_eve_access', AURA],
  ];
  const replies = [JSON.stringify(listener)];
  for (const [cmd, args] of calls) replies.push(`${cmd}: ${JSON.stringify(await callHost(driver, { cmd, args }))}`);
  const tokens = await issued();
  assert.ok(tokens.refresh.length >= 2 && tokens.access.length >= 2, 'the simulator issued no tokens to look for');
  for (const reply of replies) {
    assert.equal(JWT_SHAPE.test(reply), false, reply);
    for (const token of [...tokens.refresh, ...tokens.access]) assert.equal(reply.includes(token), false, reply);
  }
  // The commands that handed tokens to the page are gone.
  for (const cmd of ['save_eve_refresh_token', 'load_eve_refresh_token', 'remove_eve_refresh_token']) {
    assert.ok(replies.some((reply) => reply.startsWith(`${cmd}: `) && reply.includes(`does not offer a command named`)), cmd);
  }
  assert.ok(replies.at(-1).includes('No protected EVE connection was found'), replies.at(-1));
});

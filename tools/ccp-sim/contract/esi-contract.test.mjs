// The simulator's ESI against CCP's published document: every route ORVELLA
// reads, for every fixture pilot, answered over real sockets and checked for
// status, body schema (required fields, types, enums, formats), X-Pages, ETag
// with its 304, Expires, the error-limit headers and error bodies.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { startSimulator, DEFAULT_CLIENT_ID, DEFAULT_REDIRECT_URI } from '../simulator.mjs';
import { ALL_SCOPES, PILOT_IDS } from '../fixtures.mjs';
import { PUBLISHED_POST_VERSIONS, PUBLISHED_VERSIONS } from '../esi-routes.mjs';
import { document, operationOf, requestBodyProblems, requestProblems, requiredScopes, responseProblems } from './esiDocument.mjs';

const HUB_REGIONS = [10000002, 10000032, 10000030, 10000042, 10000043];

let sim;
// document route → set of pilots (or "public") it was checked for
const coverage = new Map();

before(async () => {
  sim = await startSimulator({ portBase: 0 });
});
after(async () => {
  await sim?.close();
  const lines = [...coverage].sort().map(([route, who]) => `${route}: ${[...who].join(', ')}`);
  console.log(`ESI contract coverage (${coverage.size} routes):\n  ${lines.join('\n  ')}`);
});

async function control(method, path, body) {
  const res = await fetch(sim.urls.control + path, {
    method, headers: body ? { 'content-type': 'application/json' } : {}, body: body ? JSON.stringify(body) : undefined,
  });
  assert.ok(res.ok, `control ${method} ${path}: ${res.status}`);
  return res.json();
}

/** An access token of the pilot, through the simulator's own PKCE sign-in. */
async function signIn(characterId) {
  await control('POST', '/settings', { nextPilot: characterId });
  const verifier = crypto.randomBytes(32).toString('base64url');
  const authorize = new URL(sim.urls.sso + '/v2/oauth/authorize');
  for (const [k, v] of Object.entries({
    response_type: 'code', client_id: DEFAULT_CLIENT_ID, redirect_uri: DEFAULT_REDIRECT_URI, scope: ALL_SCOPES.join(' '),
    state: 'contract', code_challenge: crypto.createHash('sha256').update(verifier).digest('base64url'), code_challenge_method: 'S256',
  })) authorize.searchParams.set(k, v);
  const code = new URL((await fetch(authorize, { redirect: 'manual' })).headers.get('location')).searchParams.get('code');
  const res = await fetch(sim.urls.sso + '/v2/oauth/token', {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ grant_type: 'authorization_code', code, code_verifier: verifier, client_id: DEFAULT_CLIENT_ID, redirect_uri: DEFAULT_REDIRECT_URI }),
  });
  assert.equal(res.status, 200);
  return (await res.json()).access_token;
}

function get(target, token, headers = {}) {
  return fetch(sim.urls.esi + target, {
    headers: { 'X-Compatibility-Date': '2026-09-15', ...(token ? { authorization: `Bearer ${token}` } : {}), ...headers },
  });
}

function assertErrorLimitHeaders(target, headers) {
  assert.match(headers.get('x-esi-error-limit-remain') ?? '', /^\d{1,3}$/, `${target}: X-ESI-Error-Limit-Remain`);
  assert.match(headers.get('x-esi-error-limit-reset') ?? '', /^\d{1,4}$/, `${target}: X-ESI-Error-Limit-Reset`);
}

/**
 * Reads `target` as ORVELLA does and checks request and answer against the
 * document; a 200 with an ETag is asked again with If-None-Match and must
 * come back 304. Returns {status, headers, data}.
 */
async function checked(target, { token = null, who = 'public', revalidate = false, expect = 200 } = {}) {
  const op = operationOf(target);
  assert.deepEqual(requestProblems(op), [], `${target}: request`);
  const res = await get(target, token);
  const body = await res.text();
  assert.equal(res.status, expect, `${target}: status`);
  assert.deepEqual(responseProblems(op, { status: res.status, headers: res.headers, body }), [], `${target}: answer`);
  assertErrorLimitHeaders(target, res.headers);
  if (revalidate && res.status === 200) {
    const again = await get(target, token, { 'if-none-match': res.headers.get('etag') });
    assert.equal(again.status, 304, `${target}: revalidation`);
    assert.deepEqual(responseProblems(op, { status: 304, headers: again.headers, body: await again.text() }), [], `${target}: 304`);
  }
  if (!coverage.has(op.route)) coverage.set(op.route, new Set());
  coverage.get(op.route).add(who);
  return { status: res.status, headers: res.headers, data: body ? JSON.parse(body) : null };
}

/** POSTs `ids` to `target` as ORVELLA does and checks request and answer against the document. */
async function posted(target, ids, { token, who, expect = 200 }) {
  const op = operationOf(target, 'post');
  assert.deepEqual(requestProblems(op), [], `${target}: request`);
  if (expect === 200) assert.deepEqual(requestBodyProblems(op, ids), [], `${target}: request body`);
  const res = await fetch(sim.urls.esi + target, {
    method: 'POST',
    headers: { 'X-Compatibility-Date': '2026-09-15', 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify(ids),
  });
  const body = await res.text();
  assert.equal(res.status, expect, `${target}: status`);
  assert.deepEqual(responseProblems(op, { status: res.status, headers: res.headers, body }), [], `${target}: answer`);
  assertErrorLimitHeaders(target, res.headers);
  const route = `POST ${op.route}`;
  if (!coverage.has(route)) coverage.set(route, new Set());
  coverage.get(route).add(who);
  return JSON.parse(body);
}

// Every page of a paged route, page 1 first as ORVELLA reads them.
async function allPages(target, options) {
  const first = await checked(`${target}page=1`, options);
  const pages = Number(first.headers.get('x-pages'));
  const rest = [];
  for (let page = 2; page <= pages; page++) rest.push(checked(`${target}page=${page}`, options));
  return [first.data, ...(await Promise.all(rest)).map((r) => r.data)].flat();
}

test('every route the simulator serves is a route of CCP\'s document, under versions CCP publishes', () => {
  for (const route of Object.keys(PUBLISHED_VERSIONS)) assert.ok(document.paths[route]?.get, route);
  for (const route of Object.keys(PUBLISHED_POST_VERSIONS)) assert.ok(document.paths[route]?.post, `POST ${route}`);
  for (const path of ['/v4/corporations/98000001/', '/v3/universe/stations/60003760/', '/v2/universe/types/34/', '/v4/characters/1/wallet/', '/v4/characters/1/skills']) {
    assert.throws(() => operationOf(path), /not a route|no version/, path);
  }
});

for (const characterId of PILOT_IDS) {
  test(`pilot ${characterId}: every ESI read of the pilot's own data and lookups is as CCP documents it`, async () => {
    const token = await signIn(characterId);
    const who = String(characterId);
    const own = { token, who, revalidate: true };
    const datasets = [
      '/v4/characters/{id}/skills/', '/v1/characters/{id}/attributes/', '/v2/characters/{id}/skillqueue/',
      '/v2/characters/{id}/fittings/', '/v3/characters/{id}/roles/',
    ];
    for (const dataset of datasets) {
      const target = dataset.replace('{id}', characterId);
      assert.ok(requiredScopes(operationOf(target).operation), `${target} is protected`);
      await checked(target, own);
    }
    const assets = await allPages(`/v5/characters/${characterId}/assets/?`, { token, who });

    // Identity: the character, its corporation and, when it has one, its alliance.
    const character = (await checked(`/v5/characters/${characterId}/`, own)).data;
    const corporation = (await checked(`/v5/corporations/${character.corporation_id}/`, own)).data;
    assert.equal(typeof corporation.name, 'string');
    if (character.alliance_id) await checked(`/v4/alliances/${character.alliance_id}/`, own);

    // Public lookups for the assets: station names and type names, 404s included.
    const stations = new Set(assets.filter((a) => a.location_type === 'station').map((a) => a.location_id));
    for (const stationId of stations) {
      const expect = sim.context.fixtures.stations.has(stationId) ? 200 : 404;
      await checked(`/v2/universe/stations/${stationId}/`, { who, expect });
    }
    for (const typeId of new Set(assets.map((a) => a.type_id))) {
      await checked(`/v3/universe/types/${typeId}/`, { who, expect: sim.context.fixtures.types.has(typeId) ? 200 : 404 });
    }

    // Given names of the pilot's items, 1,000 at most in one request; every ID answered.
    const itemIds = [...new Set(assets.map((a) => a.item_id))].slice(0, 1000);
    if (itemIds.length === 0) return;
    const names = await posted(`/v1/characters/${characterId}/assets/names/`, itemIds, { token, who });
    assert.deepEqual(names.map((n) => n.item_id), itemIds);
  });
}

test('public reads: route activity, every market order page of the hubs, zKillboard\'s killmails through ESI', async () => {
  await checked('/v2/universe/system_kills/', { revalidate: true });
  await checked('/v1/universe/system_jumps/', { revalidate: true });
  await checked('/v1/markets/prices/', { revalidate: true });
  for (const regionId of HUB_REGIONS) await checked(`/v1/universe/regions/${regionId}/`, { revalidate: true });

  for (const regionId of HUB_REGIONS) {
    const typeIds = new Set((sim.context.fixtures.marketOrders.get(regionId) ?? []).map((o) => o.type_id));
    for (const typeId of typeIds) {
      const orders = await allPages(`/v1/markets/${regionId}/orders/?order_type=all&type_id=${typeId}&`, {});
      assert.ok(orders.length > 0 && orders.every((o) => o.type_id === typeId));
    }
  }
  assert.deepEqual((await checked('/v1/markets/10000002/orders/?order_type=all&type_id=1228', {})).data, [], 'a type nobody trades');

  for (const systemId of new Set([...sim.context.fixtures.killmails.values()].map((k) => k.systemId))) {
    const list = await (await fetch(`${sim.urls.zkill}/api/solarSystemID/${systemId}/pastSeconds/86400/`)).json();
    for (const entry of list) {
      const killmail = (await checked(`/v1/killmails/${entry.killmail_id}/${entry.zkb.hash}/`, { revalidate: true })).data;
      assert.equal(killmail.solar_system_id, systemId);
    }
  }
});

test('error answers carry CCP\'s error body: tokens, missing pages and records, killmail hashes, the spent error limit', async () => {
  const aura = await signIn(90000001);
  const who = 'error answers';
  await checked('/v4/characters/90000001/skills/', { who, expect: 401 });
  await checked('/v4/characters/90000002/skills/', { who, token: aura, expect: 403 });
  await checked('/v5/characters/90000001/assets/?page=99', { who, token: aura, expect: 404 });
  await checked('/v1/markets/10000002/orders/?order_type=all&type_id=36&page=4', { who, expect: 404 });
  await checked('/v5/corporations/98999999/', { who, expect: 404 });
  await checked(`/v1/killmails/129000004/${'0'.repeat(40)}/`, { who, expect: 422 });
  await checked('/v1/universe/regions/10999999/', { who, expect: 404 });
  await posted('/v1/characters/90000001/assets/names/', [1], { token: aura, who, expect: 404 });
  await posted('/v1/characters/90000002/assets/names/', [1], { token: aura, who, expect: 403 });

  // Paths CCP never published are not in the document; the simulator answers them as CCP does.
  for (const path of ['/v4/corporations/98000001/', '/v3/universe/stations/60003760/']) {
    const res = await get(path);
    assert.equal(res.status, 404, path);
    assert.deepEqual(await res.json(), { error: 'Not found' });
  }

  await control('POST', '/faults', { kind: 'error-limit-spent', path: '/v2/universe/system_kills/', resetSeconds: 30 });
  const spent = await checked('/v2/universe/system_kills/', { who, expect: 420 });
  assert.equal(spent.headers.get('x-esi-error-limit-remain'), '0');
  await checked('/v1/universe/system_jumps/', { who, expect: 420 });
  await control('POST', '/reset');
});

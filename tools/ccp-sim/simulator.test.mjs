// Wire contract of the simulator as ORVELLA relies on it, over real loopback sockets.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import http from 'node:http';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startSimulator, DEFAULT_CLIENT_ID, DEFAULT_REDIRECT_URI } from './simulator.mjs';
import { ALL_SCOPES } from './fixtures.mjs';

let sim;
let urls;

async function startOnFreeBase() {
  for (let attempt = 0; attempt < 8; attempt++) {
    const portBase = 20000 + Math.floor(Math.random() * 4000) * 10;
    try {
      return await startSimulator({ portBase });
    } catch (err) {
      if (err.code !== 'EADDRINUSE') throw err;
    }
  }
  throw new Error('no free port base found');
}

before(async () => {
  sim = await startOnFreeBase();
  urls = sim.urls;
});
after(() => sim.close());
beforeEach(() => control('POST', '/reset'));

async function control(method, path, body) {
  const res = await fetch(urls.control + path, {
    method,
    headers: body ? { 'content-type': 'application/json' } : {},
    body: body ? JSON.stringify(body) : undefined,
  });
  const data = await res.json();
  if (!res.ok) throw new Error(`control ${method} ${path}: ${res.status} ${JSON.stringify(data)}`);
  return data;
}

const b64url = (buf) => Buffer.from(buf).toString('base64url');

function pkce() {
  const verifier = b64url(crypto.randomBytes(32));
  const challenge = b64url(crypto.createHash('sha256').update(verifier).digest());
  const state = b64url(crypto.randomBytes(24));
  return { verifier, challenge, state };
}

function authorizeUrl(attempt, overrides = {}) {
  const params = {
    response_type: 'code',
    client_id: DEFAULT_CLIENT_ID,
    redirect_uri: DEFAULT_REDIRECT_URI,
    scope: ALL_SCOPES.join(' '),
    state: attempt.state,
    code_challenge: attempt.challenge,
    code_challenge_method: 'S256',
    ...overrides,
  };
  const url = new URL(urls.sso + '/v2/oauth/authorize');
  for (const [k, v] of Object.entries(params)) if (v !== undefined) url.searchParams.set(k, v);
  return url;
}

async function authorize(attempt, overrides) {
  const res = await fetch(authorizeUrl(attempt, overrides), { redirect: 'manual' });
  const location = res.headers.get('location');
  return { status: res.status, location: location ? new URL(location) : null };
}

function tokenRequest(fields, headers = {}) {
  return fetch(urls.sso + '/v2/oauth/token', {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded', origin: 'orvella://app', ...headers },
    body: new URLSearchParams(fields).toString(),
  });
}

async function signIn(overrides) {
  const attempt = pkce();
  const { location } = await authorize(attempt, overrides);
  const res = await tokenRequest({
    grant_type: 'authorization_code',
    code: location.searchParams.get('code'),
    code_verifier: attempt.verifier,
    client_id: DEFAULT_CLIENT_ID,
    redirect_uri: DEFAULT_REDIRECT_URI,
  });
  assert.equal(res.status, 200);
  return res.json();
}

function refresh(refreshToken) {
  return tokenRequest({ grant_type: 'refresh_token', refresh_token: refreshToken, client_id: DEFAULT_CLIENT_ID });
}

async function verifyWithJwks(token) {
  const meta = await (await fetch(urls.sso + '/.well-known/oauth-authorization-server')).json();
  const jwks = await (await fetch(meta.jwks_uri, { headers: { accept: 'application/json, application/jwk-set+json' } })).json();
  const [h, p, s] = token.split('.');
  const header = JSON.parse(Buffer.from(h, 'base64url'));
  const jwk = jwks.keys.find((k) => k.kid === header.kid && k.alg === header.alg);
  assert.ok(jwk, 'signing key is listed in the key set');
  const key = crypto.createPublicKey({ key: jwk, format: 'jwk' });
  assert.ok(crypto.verify('sha256', Buffer.from(`${h}.${p}`), key, Buffer.from(s, 'base64url')), 'signature verifies');
  return { header, claims: JSON.parse(Buffer.from(p, 'base64url')), meta };
}

const esi = (path, token, headers = {}) => fetch(urls.esi + path, {
  headers: { ...(token ? { authorization: `Bearer ${token}` } : {}), ...headers },
});

// Raw GET that reports what arrived on the socket (fetch would decode gzip).
function rawGet(url, headers = {}) {
  return new Promise((resolve) => {
    const req = http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('aborted', () => resolve({ status: res.statusCode, headers: res.headers, aborted: true }));
      res.on('error', () => resolve({ status: res.statusCode, headers: res.headers, aborted: true }));
    });
    req.on('error', (error) => resolve({ error }));
  });
}

test('PKCE sign-in end to end: redirect, code exchange, JWT verified against the JWKS', async () => {
  const meta = await (await fetch(urls.sso + '/.well-known/oauth-authorization-server', { headers: { origin: 'orvella://app' } })).json();
  assert.equal(meta.issuer, urls.sso);
  assert.equal(meta.authorization_endpoint, urls.sso + '/v2/oauth/authorize');
  assert.equal(meta.token_endpoint, urls.sso + '/v2/oauth/token');
  assert.equal(meta.jwks_uri, urls.sso + '/oauth/jwks');

  const attempt = pkce();
  const { status, location } = await authorize(attempt);
  assert.equal(status, 302);
  assert.equal(location.origin + location.pathname, DEFAULT_REDIRECT_URI);
  assert.equal(location.searchParams.get('state'), attempt.state);
  const code = location.searchParams.get('code');
  assert.ok(code);

  const exchange = (verifier) => tokenRequest({
    grant_type: 'authorization_code', code, code_verifier: verifier, client_id: DEFAULT_CLIENT_ID, redirect_uri: DEFAULT_REDIRECT_URI,
  });
  const wrong = await exchange(pkce().verifier);
  assert.equal(wrong.status, 400);
  assert.equal((await wrong.json()).error, 'invalid_grant');

  const res = await exchange(attempt.verifier);
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('access-control-allow-origin'), 'orvella://app');
  const tokens = await res.json();
  assert.equal(typeof tokens.expires_in, 'number');
  assert.equal(tokens.token_type, 'Bearer');
  assert.ok(tokens.refresh_token);

  const { header, claims } = await verifyWithJwks(tokens.access_token);
  assert.equal(header.alg, 'RS256');
  assert.equal(claims.sub, 'CHARACTER:EVE:90000001');
  assert.equal(claims.name, 'Aura Vesper');
  assert.deepEqual(claims.scp, ALL_SCOPES);
  assert.deepEqual(claims.aud, [DEFAULT_CLIENT_ID, 'EVE Online']);
  assert.equal(claims.iss, urls.sso);
  assert.equal(claims.exp - claims.iat, 1200);

  const replay = await exchange(attempt.verifier);
  assert.equal(replay.status, 400, 'a code works once');
  assert.equal((await replay.json()).error, 'invalid_grant');

  const skills = await esi('/v4/characters/90000001/skills/', tokens.access_token);
  assert.equal(skills.status, 200);
  assert.ok((await skills.json()).total_sp > 0);
});

test('authorization requests: refusals, the error switch, the next pilot and a single scope', async () => {
  const attempt = pkce();
  for (const [overrides, expectStatus, expectError] of [
    [{ client_id: 'ffffffffffffffffffffffffffffffff' }, 400, null],
    [{ redirect_uri: 'http://localhost:9999/callback' }, 400, null],
    [{ code_challenge_method: 'plain' }, 302, 'invalid_request'],
    [{ response_type: 'token' }, 302, 'unsupported_response_type'],
    [{ scope: 'esi-wallet.read_character_wallet.v1' }, 302, 'invalid_scope'],
  ]) {
    const { status, location } = await authorize(attempt, overrides);
    assert.equal(status, expectStatus, JSON.stringify(overrides));
    if (expectError) {
      assert.equal(location.searchParams.get('error'), expectError);
      assert.equal(location.searchParams.get('code'), null);
    } else {
      assert.equal(location, null, 'no redirect to an unregistered client or callback');
    }
  }

  await control('POST', '/settings', { authorizeError: 'access_denied' });
  const denied = await authorize(attempt);
  assert.equal(denied.location.searchParams.get('error'), 'access_denied');
  assert.equal(denied.location.searchParams.get('state'), attempt.state);

  await control('POST', '/settings', { authorizeError: null, nextPilot: 90000002 });
  const tokens = await signIn({ scope: 'esi-characters.read_corporation_roles.v1' });
  const { claims } = await verifyWithJwks(tokens.access_token);
  assert.equal(claims.sub, 'CHARACTER:EVE:90000002');
  assert.equal(claims.name, 'Kade Orlan');
  assert.equal(claims.scp, 'esi-characters.read_corporation_roles.v1', 'one scope arrives as a string');
});

test('CORS: the app origin and dev origins are allowed, others are not, never "*"', async () => {
  const preflight = (origin) => fetch(urls.sso + '/v2/oauth/token', {
    method: 'OPTIONS',
    headers: { origin, 'access-control-request-method': 'POST', 'access-control-request-headers': 'content-type' },
  });
  for (const origin of ['orvella://app', 'http://localhost:5173']) {
    const res = await preflight(origin);
    assert.equal(res.status, 204);
    assert.equal(res.headers.get('access-control-allow-origin'), origin);
    assert.match(res.headers.get('access-control-allow-methods'), /POST/);
    assert.match(res.headers.get('access-control-allow-headers'), /content-type/);
  }
  const evil = await preflight('https://evil.example');
  assert.equal(evil.headers.get('access-control-allow-origin'), null);
  const jwks = await fetch(urls.sso + '/oauth/jwks', { headers: { origin: 'orvella://app' } });
  assert.equal(jwks.headers.get('access-control-allow-origin'), 'orvella://app');
});

test('refresh tokens rotate; a used one is refused and counted, and no token is exposed', async () => {
  const first = await signIn();
  const res = await refresh(first.refresh_token);
  assert.equal(res.status, 200);
  const second = await res.json();
  assert.notEqual(second.refresh_token, first.refresh_token);
  assert.notEqual(second.access_token, first.access_token);
  await verifyWithJwks(second.access_token);

  const reuse = await refresh(first.refresh_token);
  assert.equal(reuse.status, 400);
  assert.equal((await reuse.json()).error, 'invalid_grant');
  assert.equal((await refresh(second.refresh_token)).status, 200);

  const counts = await control('GET', '/refresh-tokens');
  assert.deepEqual(counts.pilots['90000001'], { generation: 3, issued: 3, active: 1, refused: 1, revoked: 0 });

  await control('POST', '/revoke', { characterId: 90000001 });
  const afterRevoke = await control('GET', '/refresh-tokens');
  assert.equal(afterRevoke.pilots['90000001'].active, 0);

  await esi('/v5/characters/90000001/assets/?page=1', second.access_token);
  const dump = JSON.stringify(await control('GET', '/requests')) + JSON.stringify(await control('GET', '/state'));
  for (const secret of [first.refresh_token, second.refresh_token, first.access_token, second.access_token]) {
    assert.ok(!dump.includes(secret), 'control output holds no token');
  }
  const log = (await control('GET', '/requests?service=esi')).requests;
  assert.equal(log.at(-1).authorization, true);
  const grants = (await control('GET', '/requests?service=sso')).requests.map((r) => r.info?.grantType).filter(Boolean);
  assert.deepEqual(grants, ['authorization_code', 'refresh_token', 'refresh_token', 'refresh_token']);
});

test('revocation (RFC 7009): the public client revokes a refresh token, which is refused afterwards', async () => {
  const metadata = await (await fetch(urls.sso + '/.well-known/oauth-authorization-server')).json();
  assert.equal(metadata.revocation_endpoint, urls.sso + '/v2/oauth/revoke');
  const revoke = (fields) => fetch(metadata.revocation_endpoint, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded', origin: 'orvella://app' },
    body: new URLSearchParams(fields).toString(),
  });
  const tokens = await signIn();
  const res = await revoke({ token: tokens.refresh_token, token_type_hint: 'refresh_token', client_id: DEFAULT_CLIENT_ID });
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('access-control-allow-origin'), 'orvella://app');
  const refused = await refresh(tokens.refresh_token);
  assert.equal(refused.status, 400);
  assert.equal((await refused.json()).error, 'invalid_grant');
  assert.equal((await control('GET', '/refresh-tokens')).pilots['90000001'].revoked, 1);

  // An unknown or already revoked token is answered 200 as well; another client is refused.
  assert.equal((await revoke({ token: 'unknown', token_type_hint: 'refresh_token', client_id: DEFAULT_CLIENT_ID })).status, 200);
  assert.equal((await revoke({ token: tokens.refresh_token, client_id: 'f'.repeat(32) })).status, 401);
});

test('ESI token checks: missing, malformed, expired, wrong pilot, missing scope', async () => {
  const aura = (await signIn()).access_token;
  await control('POST', '/settings', { grantedScopes: ['esi-skills.read_skills.v1'] });
  const narrow = (await signIn()).access_token;
  await control('POST', '/settings', { grantedScopes: null, accessTokenLifetimeSeconds: -5 });
  const expired = (await signIn()).access_token;
  const [h, p, s] = aura.split('.');
  const forged = `${h}.${Buffer.from(JSON.stringify({ ...JSON.parse(Buffer.from(p, 'base64url')), sub: 'CHARACTER:EVE:90000002' })).toString('base64url')}.${s}`;

  for (const [path, token, status, error] of [
    ['/v4/characters/90000001/skills/', null, 401, /authorization not provided/],
    ['/v4/characters/90000001/skills/', 'not-a-jwt', 401, /invalid token/],
    ['/v4/characters/90000002/skills/', forged, 401, /invalid token/],
    ['/v4/characters/90000001/skills/', expired, 401, /expired/],
    ['/v4/characters/90000002/skills/', aura, 403, /character/],
    ['/v2/characters/90000001/skillqueue/', narrow, 403, /scope/],
    ['/v4/characters/90000001/skills/', narrow, 200, null],
    ['/v1/characters/90000001/attributes/', narrow, 200, null],
    ['/v1/characters/90000002/attributes/', aura, 403, /character/],
    ['/v2/characters/90000001/attributes/', aura, 404, /Not found/],
    ['/v5/characters/90000001/', null, 200, null],
    ['/v5/characters/90000001/', expired, 401, /expired/],
    ['/v5/corporations/98000002/', null, 200, null],
    ['/v1/characters/90000001/skills/', aura, 404, /Not found/],
    // Versions CCP never published answer like paths it never had.
    ['/v4/corporations/98000002/', null, 404, /Not found/],
    ['/v3/universe/stations/60003760/', null, 404, /Not found/],
    ['/v2/universe/types/34/', null, 404, /Not found/],
    ['/v4/characters/90000001/wallet/', aura, 404, /Not found/],
  ]) {
    const res = await esi(path, token);
    assert.equal(res.status, status, `${path} ${token ? 'with token' : 'without token'}`);
    assert.equal(res.headers.get('x-esi-error-limit-remain'), '100');
    if (error) assert.match((await res.json()).error, error);
  }
});

test('every fixture pilot has attributes with the five fields CCP\'s document requires', async () => {
  const { pilots } = await control('GET', '/pilots');
  assert.ok(pilots.length >= 5);
  for (const { characterId } of pilots) {
    await control('POST', '/settings', { nextPilot: characterId });
    const token = (await signIn()).access_token;
    const res = await esi(`/v1/characters/${characterId}/attributes/`, token);
    assert.equal(res.status, 200, String(characterId));
    assert.ok(res.headers.get('etag') && res.headers.get('expires'));
    const body = await res.json();
    for (const field of ['charisma', 'intelligence', 'memory', 'perception', 'willpower']) {
      assert.ok(Number.isInteger(body[field]) && body[field] >= 17, `${characterId} ${field}`);
    }
    const known = new Set(['charisma', 'intelligence', 'memory', 'perception', 'willpower', 'bonus_remaps', 'last_remap_date',
      'accrued_remap_cooldown_date']);
    assert.deepEqual(Object.keys(body).filter((field) => !known.has(field)), [], 'only fields CCP publishes');
  }
});

test('public identity and lookups: alliance only for Aura, stations, types, market orders', async () => {
  const aura = await (await esi('/v5/characters/90000001/')).json();
  const kade = await (await esi('/v5/characters/90000002/')).json();
  assert.equal(aura.alliance_id, 99000001);
  assert.equal(kade.alliance_id, undefined);
  assert.equal((await (await esi(`/v5/corporations/${kade.corporation_id}/`)).json()).alliance_id, undefined);
  assert.equal((await (await esi('/v4/alliances/99000001/')).json()).ticker, 'OTA');
  const station = await (await esi('/v2/universe/stations/60011866/')).json();
  assert.deepEqual([station.name, station.system_id], ['Dodixie IX - Moon 20 - Federation Navy Assembly Plant', 30002659]);
  assert.equal((await (await esi('/v3/universe/types/28352/')).json()).name, 'Rorqual');
  assert.equal((await esi('/v3/universe/types/999999999/')).status, 404);

  const orders = await (await esi('/v1/markets/10000002/orders/?order_type=all&type_id=34')).json();
  assert.ok(orders.some((o) => o.is_buy_order) && orders.some((o) => !o.is_buy_order));
  assert.ok(orders.every((o) => o.type_id === 34 && typeof o.price === 'number' && Number.isInteger(o.volume_remain)));
  const pyerite = await (await esi('/v1/markets/10000032/orders/?order_type=sell&type_id=35')).json();
  assert.deepEqual(pyerite.map((o) => o.price), [5, 1, 4, 1, 3, 9, 2]);
  assert.equal((await esi('/v1/markets/123/orders/?order_type=all')).status, 404);
});

test('ETag revalidation answers 304 with an empty body and the cache headers', async () => {
  const first = await esi('/v2/universe/system_kills/');
  const etag = first.headers.get('etag');
  assert.match(etag, /^"[0-9a-f]{40}"$/);
  assert.ok(Date.parse(first.headers.get('expires')) > Date.now());
  const again = await esi('/v2/universe/system_kills/', null, { 'if-none-match': etag });
  assert.equal(again.status, 304);
  assert.equal(await again.text(), '');
  assert.equal(again.headers.get('etag'), etag);
  assert.ok(again.headers.get('expires'));
  assert.equal(again.headers.get('x-esi-error-limit-remain'), '100');
  const logged = (await control('GET', '/requests?service=esi&limit=1')).requests[0];
  assert.deepEqual([logged.status, logged.headers['if-none-match'], logged.authorization], [304, etag, false]);
  const stale = await esi('/v2/universe/system_kills/', null, { 'if-none-match': '"0000"' });
  assert.equal(stale.status, 200);

  await control('POST', '/settings', { expiresOffsetSeconds: -60 });
  const expired = await esi('/v1/universe/system_jumps/');
  assert.ok(Date.parse(expired.headers.get('expires')) < Date.now());
});

test('assets span three pages, each with X-Pages and its own Expires', async () => {
  const token = (await signIn()).access_token;
  const pages = [];
  for (const n of [1, 2, 3]) {
    const res = await esi(`/v5/characters/90000001/assets/?page=${n}`, token);
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('x-pages'), '3');
    pages.push({ expires: Date.parse(res.headers.get('expires')), rows: await res.json() });
  }
  assert.ok(pages[1].expires < pages[2].expires && pages[2].expires < pages[0].expires, 'page 2 expires first');
  const rows = pages.flatMap((p) => p.rows);
  assert.equal(new Set(rows.map((r) => r.item_id)).size, rows.length);
  const byId = new Map(rows.map((r) => [r.item_id, r]));
  const types = new Set(rows.map((r) => r.location_type));
  assert.deepEqual([...types].sort(), ['item', 'other', 'solar_system', 'station']);
  const shipInContainer = rows.find((r) => r.type_id === 33697);
  assert.equal(shipInContainer.location_type, 'item');
  assert.equal(byId.get(shipInContainer.location_id).type_id, 17366, 'held by a Station Container');
  assert.ok(rows.some((r) => r.type_id === 605 && r.is_singleton === false && r.location_flag === 'Hangar'));
  assert.equal((await esi('/v5/characters/90000001/assets/?page=4', token)).status, 404);

  await control('POST', '/settings', { nextPilot: 90000002 });
  const kade = (await signIn()).access_token;
  const single = await esi('/v5/characters/90000002/assets/', kade);
  assert.equal(single.headers.get('x-pages'), '1');
});

test('injected faults hit the matching requests, for their count only', async () => {
  const path = '/v2/universe/stations/60003760/';
  const cases = [
    [{ kind: 'not-modified' }, async (res) => { assert.equal(res.status, 304); assert.equal(await res.text(), ''); }],
    [{ kind: 'error-limited' }, async (res) => { assert.equal(res.status, 420); assert.equal(res.headers.get('x-esi-error-limit-remain'), '0'); }],
    [{ kind: 'rate-limited', retryAfter: 7 }, async (res) => { assert.equal(res.status, 429); assert.equal(res.headers.get('retry-after'), '7'); }],
    [{ kind: 'server-error', status: 502 }, async (res) => { assert.equal(res.status, 502); assert.ok((await res.json()).error); }],
    [{ kind: 'status', status: 404 }, async (res) => assert.equal(res.status, 404)],
    [{ kind: 'headers', remove: ['etag'], set: { Expires: 'not a date', 'X-Note': 'caf\u00e9' } }, async (res) => {
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('etag'), null);
      assert.equal(res.headers.get('expires'), 'not a date');
      assert.equal(Buffer.from(res.headers.get('x-note'), 'latin1').at(-1), 0xe9, 'a non-ASCII byte on the wire');
    }],
    [{ kind: 'body', body: '{"name": ' }, async (res) => {
      assert.equal(res.status, 200);
      assert.equal(await res.text(), '{"name": ');
    }],
    [{ kind: 'redirect', location: '/v1/status/?leak=1' }, async (res) => {
      assert.ok(res.redirected);
      assert.equal(new URL(res.url).pathname + new URL(res.url).search, '/v1/status/?leak=1');
    }],
    [{ kind: 'error-limit-zero' }, async (res) => {
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('x-esi-error-limit-remain'), '0');
      assert.ok((await res.json()).name);
    }],
  ];
  for (const [fault, check] of cases) {
    await control('POST', '/faults', { service: 'esi', path: '/v2/universe/stations/*', ...fault });
    await check(await esi(path));
    const normal = await esi(path);
    assert.equal(normal.status, 200, `${fault.kind} is spent after one request`);
  }

  await control('POST', '/faults', { path: '/v5/characters/*/assets/?page=2', kind: 'server-error', count: 2 });
  const token = (await signIn()).access_token;
  assert.equal((await esi('/v5/characters/90000001/assets/?page=1', token)).status, 200, 'other pages untouched');
  assert.equal((await esi('/v5/characters/90000001/assets/?page=2', token)).status, 503);
  assert.equal((await esi('/v5/characters/90000001/assets/?page=2', token)).status, 503);
  assert.equal((await esi('/v5/characters/90000001/assets/?page=2', token)).status, 200);

  await control('POST', '/faults', { kind: 'drop', path });
  const dropped = await rawGet(urls.esi + path);
  assert.ok(dropped.aborted || dropped.error, 'connection cut mid-body');

  await control('POST', '/faults', { kind: 'delay', delayMs: 300, path });
  const started = Date.now();
  assert.equal((await esi(path)).status, 200);
  assert.ok(Date.now() - started >= 290, 'answer held back');

  const log = (await control('GET', '/requests?service=esi')).requests;
  assert.ok(log.some((r) => r.fault === 'drop') && log.some((r) => r.fault === 'delay'));
  assert.deepEqual((await control('GET', '/faults')).faults, []);

  const bad = await fetch(urls.control + '/faults', { method: 'POST', headers: { 'content-type': 'application/json' }, body: '{"kind":"explode"}' });
  assert.equal(bad.status, 400);
  const browser = await fetch(urls.control + '/reset', { method: 'POST', headers: { origin: 'https://evil.example' } });
  assert.equal(browser.status, 403);
});

test('zKillboard: gzip when asked, entries in its own shape, the last day only, [] elsewhere, bad gzip fault', async () => {
  const path = '/api/solarSystemID/30000142/pastSeconds/86400/';
  const gz = await rawGet(urls.zkill + path, { 'accept-encoding': 'gzip', 'user-agent': 'test' });
  assert.equal(gz.status, 200);
  assert.equal(gz.headers['content-encoding'], 'gzip');
  const kills = JSON.parse(zlib.gunzipSync(gz.body));
  assert.ok(kills.some((k) => k.zkb.npc) && kills.some((k) => !k.zkb.npc));
  for (const k of kills) {
    assert.deepEqual(Object.keys(k), ['killmail_id', 'zkb'], 'no killmail_time, as zKillboard sends');
    assert.deepEqual(Object.keys(k.zkb), [
      'locationID', 'hash', 'fittedValue', 'droppedValue', 'destroyedValue', 'totalValue', 'points', 'npc', 'solo', 'awox', 'labels', 'href',
    ]);
    assert.match(k.zkb.hash, /^[0-9a-f]{40}$/);
    assert.equal(k.zkb.href, `${urls.esi}/v1/killmails/${k.killmail_id}/${k.zkb.hash}/`);
    // The time is ESI's: the killmail read by ID and hash.
    const full = await (await esi(`/v1/killmails/${k.killmail_id}/${k.zkb.hash}/`)).json();
    assert.equal(full.killmail_id, k.killmail_id);
    assert.equal(full.solar_system_id, 30000142);
    const age = Date.now() - Date.parse(full.killmail_time);
    assert.ok(age >= 0 && age < 86400_000, 'within the last 24 hours');
  }
  const times = await Promise.all(kills.map(async (k) => Date.parse((await (await esi(`/v1/killmails/${k.killmail_id}/${k.zkb.hash}/`)).json()).killmail_time)));
  const byId = kills.map((k, i) => [k.killmail_id, times[i]]).sort((a, b) => a[0] - b[0]);
  assert.ok(byId.every(([, t], i) => i === 0 || t >= byId[i - 1][1]), 'a higher killmail ID is never older');
  const wrongHash = await esi(`/v1/killmails/${kills[0].killmail_id}/${'0'.repeat(40)}/`);
  assert.equal(wrongHash.status, 422);
  assert.match((await wrongHash.json()).error, /killmail_hash/);

  const plain = await rawGet(urls.zkill + path);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.deepEqual(JSON.parse(plain.body), kills);

  const empty = await rawGet(urls.zkill + '/api/solarSystemID/30000001/pastSeconds/86400/', { 'accept-encoding': 'gzip' });
  assert.equal(zlib.gunzipSync(empty.body).toString(), '[]');

  await control('POST', '/faults', { service: 'zkill', kind: 'bad-gzip' });
  const broken = await rawGet(urls.zkill + path, { 'accept-encoding': 'gzip' });
  assert.equal(broken.headers['content-encoding'], 'gzip');
  assert.throws(() => zlib.gunzipSync(broken.body));
});

test('market orders come 1,000 to a page, with X-Pages on every page', async () => {
  const base = '/v1/markets/10000002/orders/?order_type=all&type_id=';
  for (const [typeId, pages, lastRows] of [[36, 3, 600], [37, 21, 500], [34, 1, 6]]) {
    const first = await esi(base + typeId);
    assert.equal(first.headers.get('x-pages'), String(pages));
    assert.equal((await first.json()).length, pages === 1 ? lastRows : 1000);
    const last = await esi(`${base}${typeId}&page=${pages}`);
    assert.equal(last.headers.get('x-pages'), String(pages));
    assert.equal((await last.json()).length, lastRows);
    assert.equal((await esi(`${base}${typeId}&page=${pages + 1}`)).status, 404);
  }
});

test('a spent error limit answers every ESI request 420 until its reset', async () => {
  const path = '/v2/universe/stations/60003760/';
  const normal = await esi(path);
  const reset = Number(normal.headers.get('x-esi-error-limit-reset'));
  assert.ok(reset >= 1 && reset <= 60, `reset ${reset} within the minute`);

  await control('POST', '/faults', { kind: 'error-limit-spent', path: '/v2/universe/system_kills/', resetSeconds: 2 });
  const spent = await esi('/v2/universe/system_kills/');
  assert.deepEqual([spent.status, spent.headers.get('x-esi-error-limit-remain'), spent.headers.get('x-esi-error-limit-reset')], [420, '0', '2']);
  for (const other of [path, '/v4/alliances/99000001/']) {
    const refused = await esi(other);
    assert.equal(refused.status, 420, `${other} refused while the limit is spent`);
    assert.equal(refused.headers.get('x-esi-error-limit-remain'), '0');
    assert.ok(Number(refused.headers.get('x-esi-error-limit-reset')) <= 2);
    assert.ok((await refused.json()).error);
  }
  assert.ok((await control('GET', '/state')).errorLimitSpentUntil);
  const log = (await control('GET', '/requests?service=esi&limit=3')).requests;
  assert.deepEqual(log.map((r) => [r.status, r.fault]), [[420, 'error-limit-spent'], [420, 'error-limit-spent'], [420, 'error-limit-spent']]);

  await new Promise((resolve) => setTimeout(resolve, 2100));
  const after = await esi(path);
  assert.equal(after.status, 200);
  assert.equal(after.headers.get('x-esi-error-limit-remain'), '100');
  assert.equal((await control('GET', '/state')).errorLimitSpentUntil, null);
});

test('hostile bodies: large ones with or without a length, gzip, endless, a bomb', async () => {
  const path = '/v3/universe/types/34/';
  const large = async (fault, check) => {
    await control('POST', '/faults', { path, ...fault });
    await check(await rawGet(urls.esi + path));
  };
  await large({ kind: 'large-body', size: 3 << 20, fill: 0xff }, async (res) => {
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-length'], String(3 << 20));
    assert.ok(res.body.length === 3 << 20 && res.body.every((byte) => byte === 0xff));
  });
  await large({ kind: 'large-body', size: 1 << 20, chunked: true }, async (res) => {
    assert.equal(res.headers['content-length'], undefined);
    assert.equal(res.headers['transfer-encoding'], 'chunked');
    assert.ok(res.body.length === 1 << 20 && res.body.every((byte) => byte === 1));
  });
  await large({ kind: 'large-body', size: 2 << 20, gzip: true }, async (res) => {
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.ok(res.body.length < 64 * 1024);
    assert.equal(zlib.gunzipSync(res.body).length, 2 << 20);
  });
  await large({ kind: 'gzip-bomb', size: 128 << 20 }, async (res) => {
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.ok(res.body.length < 1 << 20, `${res.body.length} bytes on the wire`);
    assert.equal(zlib.gunzipSync(res.body, { maxOutputLength: 256 << 20 }).length, 128 << 20);
  });

  // An endless body goes on past anything a client would read.
  await control('POST', '/faults', { path, kind: 'endless-body' });
  const received = await new Promise((resolve, reject) => {
    http.get(urls.esi + path, (res) => {
      let bytes = 0;
      res.on('data', (chunk) => {
        bytes += chunk.length;
        if (bytes >= 8 << 20) {
          res.destroy();
          resolve(bytes);
        }
      });
      res.on('end', () => reject(new Error(`the body ended after ${bytes} bytes`)));
    }).on('error', reject);
  });
  assert.ok(received >= 8 << 20);

  const bad = await fetch(urls.control + '/faults', {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ kind: 'large-body', size: -1 }),
  });
  assert.equal(bad.status, 400);
});

test('image server: valid PNGs of the asked size for known ids, 404 otherwise', async () => {
  for (const [path, size] of [['/characters/90000001/portrait?size=128', 128], ['/types/24692/render?size=512', 512], ['/types/34/icon', 64]]) {
    const res = await fetch(urls.images + path);
    assert.equal(res.status, 200, path);
    assert.equal(res.headers.get('content-type'), 'image/png');
    const png = Buffer.from(await res.arrayBuffer());
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.equal(png.readUInt32BE(16), size);
    const idatLength = png.readUInt32BE(33);
    assert.equal(zlib.inflateSync(png.subarray(41, 41 + idatLength)).length, size * (1 + size * 3));
  }
  for (const path of ['/characters/12345/portrait?size=128', '/types/34/render?size=128', '/types/999999999/icon', '/nothing']) {
    assert.equal((await fetch(urls.images + path)).status, 404, path);
  }
});

test('close() ends at once even with a delayed answer in flight', async () => {
  const other = await startSimulator({ portBase: 0 });
  await fetch(other.urls.control + '/faults', {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ kind: 'delay', delayMs: 60000 }),
  });
  const pending = rawGet(other.urls.esi + '/v2/universe/system_kills/');
  await new Promise((r) => setTimeout(r, 50));
  await other.close();
  const result = await pending;
  assert.ok(result.error || result.aborted || result.status === undefined, 'the delayed request did not get an answer');
});

test('command line: one JSON line of URLs on stdout, quiet while serving, exits on SIGTERM', async () => {
  const script = fileURLToPath(new URL('./server.mjs', import.meta.url));
  const child = spawn(process.execPath, [script, '--port-base', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  child.stdout.on('data', (c) => { stdout += c; });
  const line = await new Promise((resolve, reject) => {
    child.stdout.on('data', () => stdout.includes('\n') && resolve(stdout.split('\n')[0]));
    child.on('exit', (code) => reject(new Error(`exited early with ${code}`)));
  });
  const printed = JSON.parse(line);
  assert.deepEqual(Object.keys(printed).sort(), ['control', 'esi', 'images', 'sso', 'zkill']);
  assert.equal((await fetch(printed.esi + '/v2/universe/system_kills/')).status, 200);
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  child.kill('SIGTERM');
  assert.equal(await exited, 0);
  assert.equal(stdout, line + '\n', 'nothing else on stdout');
});

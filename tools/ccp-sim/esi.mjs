// Simulated ESI: the endpoints ORVELLA reads, with ETag/If-None-Match,
// Expires, X-Pages, the error-limit header and bearer-token checks.
import crypto from 'node:crypto';
import { createService, etagMatches, httpDate, jsonReply, strongEtag } from './http-common.mjs';
import { assetPagesOf, isKnownRegion } from './fixtures.mjs';
import { verifyJwt } from './tokens.mjs';
import { GIVEN_NAMES, largeHangarName, marketPrices, regionRecord } from './fixtures-stuff.mjs';
import { LARGE_HANGAR_PILOT_ID } from './largeHangar.mjs';

// Per-page Expires offsets (seconds subtracted) so that page 2 expires first.
const PAGE_EXPIRES_SHIFT = [0, 120, 60];

const ERROR_BODIES = {
  420: 'This software has exceeded the error limit for ESI. If you are a user, please contact the maintainer of this software. If you are a developer/maintainer, please make a greater effort in the future to receive valid responses.',
  429: 'Too many requests',
  500: 'Internal error',
  502: 'Bad gateway',
  503: 'Service unavailable',
  504: 'Timeout contacting tranquility',
};

function baseHeaders(ctx, extra = {}) {
  return {
    'X-ESI-Error-Limit-Remain': String(ctx.settings.errorLimitRemain),
    'X-ESI-Error-Limit-Reset': '60',
    'X-ESI-Request-ID': crypto.randomUUID(),
    ...extra,
  };
}

function esiError(ctx, status, message) {
  return jsonReply(status, { error: message }, baseHeaders(ctx));
}

// A cacheable answer: strong ETag from the body, Expires, and 304 when the
// client already holds this body.
function cached(ctx, request, data, { pages = null, expiresShift = 0, isPrivate = false } = {}) {
  const body = Buffer.from(JSON.stringify(data));
  const etag = strongEtag(body);
  const now = Date.now();
  const headers = baseHeaders(ctx, {
    'Content-Type': 'application/json; charset=UTF-8',
    'Cache-Control': isPrivate ? 'private' : 'public',
    ETag: etag,
    Expires: httpDate(now + (ctx.settings.expiresOffsetSeconds - expiresShift) * 1000),
    'Last-Modified': httpDate(ctx.fixtures.startedAt),
  });
  if (pages != null) headers['X-Pages'] = String(pages);
  if (etagMatches(request.headers['if-none-match'], etag)) {
    delete headers['Content-Type'];
    return { status: 304, headers, body: Buffer.alloc(0) };
  }
  return { status: 200, headers, body };
}

// → null when allowed, else an error reply. Public endpoints pass requiredScope
// null and characterId null; a token they carry must still be valid.
function checkToken(ctx, request, { characterId = null, scope = null, required = true }) {
  const header = request.headers.authorization;
  if (typeof header !== 'string') return required ? esiError(ctx, 401, 'authorization not provided') : null;
  const match = /^Bearer ([^\s]+)$/.exec(header);
  if (!match) return esiError(ctx, 401, 'authorization header is not a bearer token');
  const result = verifyJwt(match[1], ctx.keys.publicKey, Math.floor(Date.now() / 1000));
  if (result.error === 'expired') return esiError(ctx, 401, 'token is expired');
  if (result.error) return esiError(ctx, 401, 'invalid token');
  const claims = result.claims;
  const aud = Array.isArray(claims.aud) ? claims.aud : [claims.aud];
  if (claims.iss !== ctx.urls.sso || !aud.includes('EVE Online')) return esiError(ctx, 401, 'invalid token');
  const sub = /^CHARACTER:EVE:(\d+)$/.exec(String(claims.sub));
  if (!sub) return esiError(ctx, 401, 'invalid token');
  if (characterId != null && Number(sub[1]) !== characterId) {
    return esiError(ctx, 403, 'token is not valid for this character');
  }
  if (scope) {
    const scopes = Array.isArray(claims.scp) ? claims.scp : typeof claims.scp === 'string' ? claims.scp.split(' ') : [];
    if (!scopes.includes(scope)) return esiError(ctx, 403, `token not valid for scope(s): ${scope}`);
  }
  return null;
}

function pageNumber(query) {
  const raw = query.get('page');
  if (raw == null) return 1;
  if (!/^\d{1,6}$/.test(raw) || Number(raw) < 1) return null;
  return Number(raw);
}

const CHARACTER_DATASETS = {
  // path version + dataset → [scope, body builder]
  'v4/skills': ['esi-skills.read_skills.v1', (p) => p.skills],
  'v1/attributes': ['esi-skills.read_skills.v1', (p) => p.attributes],
  'v2/skillqueue': ['esi-skills.read_skillqueue.v1', (p) => p.queue],
  'v2/fittings': ['esi-fittings.read_fittings.v1', (p) => p.fittings],
  'v3/roles': ['esi-characters.read_corporation_roles.v1', (p) => p.roles],
};

function characterRoute(ctx, request, version, id, dataset) {
  const pilot = ctx.fixtures.pilots.get(id);
  if (dataset === null) {
    if (version !== 'v5') return null;
    const denied = checkToken(ctx, request, { required: false });
    if (denied) return denied;
    if (!pilot) return esiError(ctx, 404, 'Character not found');
    return cached(ctx, request, pilot.info);
  }
  if (version === 'v5' && dataset === 'assets') {
    const denied = checkToken(ctx, request, { characterId: id, scope: 'esi-assets.read_assets.v1' });
    if (denied) return denied;
    if (!pilot) return esiError(ctx, 404, 'Character not found');
    const page = pageNumber(request.query);
    if (page === null) return esiError(ctx, 400, 'Invalid page');
    const pages = assetPagesOf(pilot, ctx.settings);
    if (page > pages.length) return esiError(ctx, 404, 'Requested page does not exist!');
    return cached(ctx, request, pages[page - 1], {
      pages: pages.length, expiresShift: PAGE_EXPIRES_SHIFT[(page - 1) % PAGE_EXPIRES_SHIFT.length], isPrivate: true,
    });
  }
  const route = CHARACTER_DATASETS[`${version}/${dataset}`];
  if (!route) return null;
  const denied = checkToken(ctx, request, { characterId: id, scope: route[0] });
  if (denied) return denied;
  if (!pilot) return esiError(ctx, 404, 'Character not found');
  return cached(ctx, request, route[1](pilot), { isPrivate: true });
}

function marketOrders(ctx, request, regionId) {
  const orderType = request.query.get('order_type') ?? 'all';
  if (!['all', 'buy', 'sell'].includes(orderType)) return esiError(ctx, 400, 'Invalid order_type');
  const typeRaw = request.query.get('type_id');
  if (typeRaw != null && !/^\d{1,10}$/.test(typeRaw)) return esiError(ctx, 400, 'Invalid type_id');
  const page = pageNumber(request.query);
  if (page === null) return esiError(ctx, 400, 'Invalid page');
  if (!isKnownRegion(regionId)) return esiError(ctx, 404, 'Region not found');
  if (page > 1) return esiError(ctx, 404, 'Requested page does not exist!');
  const typeId = typeRaw == null ? null : Number(typeRaw);
  const orders = (ctx.fixtures.marketOrders.get(regionId) || []).filter((o) => (typeId == null || o.type_id === typeId)
    && (orderType === 'all' || o.is_buy_order === (orderType === 'buy')));
  return cached(ctx, request, orders, { pages: 1 });
}

// POST /v1/characters/{id}/assets/names/: a JSON list of 1 to 1,000 distinct
// item IDs the pilot owns; every one is answered, "None" for an unnamed item.
function assetNames(ctx, request, characterId) {
  const denied = checkToken(ctx, request, { characterId, scope: 'esi-assets.read_assets.v1' });
  if (denied) return denied;
  const pilot = ctx.fixtures.pilots.get(characterId);
  if (!pilot) return esiError(ctx, 404, 'Character not found');
  let ids;
  try {
    ids = JSON.parse(request.body.toString('utf8'));
  } catch {
    return esiError(ctx, 400, 'Invalid body');
  }
  if (!Array.isArray(ids) || ids.length < 1 || ids.length > 1000 || !ids.every((id) => Number.isSafeInteger(id) && id > 0)
    || new Set(ids).size !== ids.length) {
    return esiError(ctx, 400, 'Invalid body');
  }
  const owned = new Map();
  for (const page of assetPagesOf(pilot, ctx.settings)) for (const row of page) owned.set(row.item_id, row);
  if (!ids.every((id) => owned.has(id))) return esiError(ctx, 404, 'Invalid IDs in the request');
  const nameOf = (row) => GIVEN_NAMES.get(row.item_id) ?? (characterId === LARGE_HANGAR_PILOT_ID ? largeHangarName(row) : null);
  return jsonReply(200, ids.map((id) => ({ item_id: id, name: nameOf(owned.get(id)) ?? 'None' })), baseHeaders(ctx, {
    'Cache-Control': 'private',
  }));
}

function route(ctx, request) {
  const path = request.path;
  const { fixtures } = ctx;
  let m;
  if (request.method === 'POST' && (m = /^\/v1\/characters\/(\d{1,12})\/assets\/names\/$/.exec(path))) {
    return assetNames(ctx, request, Number(m[1]));
  }
  if (request.method !== 'GET' && request.method !== 'HEAD') return esiError(ctx, 405, 'Method not allowed');

  if ((m = /^\/(v[1-5])\/characters\/(\d{1,12})\/(?:([a-z_]+)\/)?$/.exec(path))) {
    const reply = characterRoute(ctx, request, m[1], Number(m[2]), m[3] ?? null);
    if (reply) return reply;
  }
  if ((m = /^\/v4\/corporations\/(\d{1,12})\/$/.exec(path))) {
    const denied = checkToken(ctx, request, { required: false });
    if (denied) return denied;
    const corp = fixtures.corporations.get(Number(m[1]));
    return corp ? cached(ctx, request, corp) : esiError(ctx, 404, 'Corporation not found');
  }
  if ((m = /^\/v4\/alliances\/(\d{1,12})\/$/.exec(path))) {
    const denied = checkToken(ctx, request, { required: false });
    if (denied) return denied;
    const alliance = fixtures.alliances.get(Number(m[1]));
    return alliance ? cached(ctx, request, alliance) : esiError(ctx, 404, 'Alliance not found');
  }
  if ((m = /^\/v3\/universe\/stations\/(\d{1,12})\/$/.exec(path))) {
    const station = fixtures.stations.get(Number(m[1]));
    return station ? cached(ctx, request, station) : esiError(ctx, 404, 'Station not found');
  }
  if ((m = /^\/v3\/universe\/types\/(\d{1,12})\/$/.exec(path))) {
    const type = fixtures.types.get(Number(m[1]));
    if (!type) return esiError(ctx, 404, 'Type not found');
    const { categoryId, ...body } = type;
    return cached(ctx, request, body);
  }
  if (path === '/v2/universe/system_kills/') return cached(ctx, request, fixtures.systemKills);
  if (path === '/v1/universe/system_jumps/') return cached(ctx, request, fixtures.systemJumps);
  if ((m = /^\/v1\/markets\/(\d{1,12})\/orders\/$/.exec(path))) return marketOrders(ctx, request, Number(m[1]));
  if (path === '/v1/markets/prices/') return cached(ctx, request, marketPrices(fixtures.types));
  if ((m = /^\/v1\/universe\/regions\/(\d{1,12})\/$/.exec(path))) {
    const region = regionRecord(Number(m[1]));
    return region ? cached(ctx, request, region) : esiError(ctx, 404, 'Region not found');
  }

  return esiError(ctx, 404, 'Not found');
}

export function createEsiServer(ctx) {
  return createService(ctx, 'esi', (request) => route(ctx, request), {
    faultReply: (fault, status) => {
      const reply = esiError(ctx, status, ERROR_BODIES[status] || `Simulated status ${status}`);
      if (status === 420) reply.headers['X-ESI-Error-Limit-Remain'] = '0';
      return reply;
    },
  });
}

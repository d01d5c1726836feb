// Simulated ESI: the endpoints ORVELLA reads, with ETag/If-None-Match,
// Expires, X-Pages, the error-limit header and bearer-token checks.
import crypto from 'node:crypto';
import { createService, etagMatches, httpDate, jsonReply, strongEtag } from './http-common.mjs';
import { assetPagesOf, isKnownRegion } from './fixtures.mjs';
import { isPublishedVersion, matchVersionedPath } from './esi-routes.mjs';
import { isSsoIssuer } from './sso.mjs';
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

// ESI counts errors in windows of a minute; Reset says how many seconds the
// current one has left. Once the limit is spent (ctx.errorLimit.spentUntil)
// every request is refused until then.
const ERROR_WINDOW_SECONDS = 60;

function errorLimitSecondsLeft(ctx, now = Date.now()) {
  return Math.ceil((ctx.errorLimit.spentUntil - now) / 1000);
}

function baseHeaders(ctx, extra = {}) {
  const now = Date.now();
  const spentFor = errorLimitSecondsLeft(ctx, now);
  return {
    'X-ESI-Error-Limit-Remain': spentFor > 0 ? '0' : String(ctx.settings.errorLimitRemain),
    'X-ESI-Error-Limit-Reset': String(spentFor > 0 ? spentFor : ERROR_WINDOW_SECONDS - (Math.floor(now / 1000) % ERROR_WINDOW_SECONDS)),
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
  if (!isSsoIssuer(ctx, claims.iss) || !aud.includes('EVE Online')) return esiError(ctx, 401, 'invalid token');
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

// Protected character data sets: route → [scope, body builder].
const CHARACTER_DATASETS = {
  '/characters/{character_id}/skills': ['esi-skills.read_skills.v1', (p) => p.skills],
  '/characters/{character_id}/attributes': ['esi-skills.read_skills.v1', (p) => p.attributes],
  '/characters/{character_id}/skillqueue': ['esi-skills.read_skillqueue.v1', (p) => p.queue],
  '/characters/{character_id}/fittings': ['esi-fittings.read_fittings.v1', (p) => p.fittings],
  '/characters/{character_id}/roles': ['esi-characters.read_corporation_roles.v1', (p) => p.roles],
};

const MARKET_PAGE_SIZE = 1000;

// A path parameter that must be an ID: its number, or null.
function idParam(text) {
  return /^\d{1,19}$/.test(text) ? Number(text) : null;
}

function characterData(ctx, request, route, characterId) {
  const [scope, build] = CHARACTER_DATASETS[route];
  const denied = checkToken(ctx, request, { characterId, scope });
  if (denied) return denied;
  const pilot = ctx.fixtures.pilots.get(characterId);
  if (!pilot) return esiError(ctx, 404, 'Character not found');
  return cached(ctx, request, build(pilot), { isPrivate: true });
}

function assets(ctx, request, characterId) {
  const denied = checkToken(ctx, request, { characterId, scope: 'esi-assets.read_assets.v1' });
  if (denied) return denied;
  const pilot = ctx.fixtures.pilots.get(characterId);
  if (!pilot) return esiError(ctx, 404, 'Character not found');
  const page = pageNumber(request.query);
  if (page === null) return esiError(ctx, 400, 'Invalid page');
  const pages = assetPagesOf(pilot, ctx.settings);
  if (page > pages.length) return esiError(ctx, 404, 'Requested page does not exist!');
  return cached(ctx, request, pages[page - 1], {
    pages: pages.length, expiresShift: PAGE_EXPIRES_SHIFT[(page - 1) % PAGE_EXPIRES_SHIFT.length], isPrivate: true,
  });
}

// Public records that a token may accompany (it must then be valid).
function publicRecord(ctx, request, table, id, notFound) {
  const denied = checkToken(ctx, request, { required: false });
  if (denied) return denied;
  const record = table.get(id);
  return record ? cached(ctx, request, record) : esiError(ctx, 404, notFound);
}

function marketOrders(ctx, request, regionId) {
  const orderType = request.query.get('order_type') ?? 'all';
  if (!['all', 'buy', 'sell'].includes(orderType)) return esiError(ctx, 400, 'Invalid order_type');
  const typeRaw = request.query.get('type_id');
  if (typeRaw != null && !/^\d{1,10}$/.test(typeRaw)) return esiError(ctx, 400, 'Invalid type_id');
  const page = pageNumber(request.query);
  if (page === null) return esiError(ctx, 400, 'Invalid page');
  if (!isKnownRegion(regionId)) return esiError(ctx, 404, 'Region not found');
  const typeId = typeRaw == null ? null : Number(typeRaw);
  const orders = (ctx.fixtures.marketOrders.get(regionId) || []).filter((o) => (typeId == null || o.type_id === typeId)
    && (orderType === 'all' || o.is_buy_order === (orderType === 'buy')));
  const pages = Math.max(1, Math.ceil(orders.length / MARKET_PAGE_SIZE));
  if (page > pages) return esiError(ctx, 404, 'Requested page does not exist!');
  return cached(ctx, request, orders.slice((page - 1) * MARKET_PAGE_SIZE, page * MARKET_PAGE_SIZE), { pages });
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
  return cached(ctx, request, ids.map((id) => ({ item_id: id, name: nameOf(owned.get(id)) ?? 'None' })), { isPrivate: true });
}

function killmail(ctx, request, params) {
  const kill = ctx.fixtures.killmails.get(idParam(params.killmail_id));
  if (!kill || kill.hash !== params.killmail_hash) return esiError(ctx, 422, 'Invalid killmail_id and/or killmail_hash');
  return cached(ctx, request, kill.esi);
}

// Route → handler(ctx, request, params, route). Only these routes exist, and
// only under the versions esi-routes.mjs lists for them.
const HANDLERS = {
  '/characters/{character_id}': (ctx, request, p) => {
    const denied = checkToken(ctx, request, { required: false });
    if (denied) return denied;
    const pilot = ctx.fixtures.pilots.get(idParam(p.character_id));
    return pilot ? cached(ctx, request, pilot.info) : esiError(ctx, 404, 'Character not found');
  },
  '/characters/{character_id}/assets': (ctx, request, p) => assets(ctx, request, idParam(p.character_id)),
  '/characters/{character_id}/skills': (ctx, request, p, r) => characterData(ctx, request, r, idParam(p.character_id)),
  '/characters/{character_id}/attributes': (ctx, request, p, r) => characterData(ctx, request, r, idParam(p.character_id)),
  '/characters/{character_id}/skillqueue': (ctx, request, p, r) => characterData(ctx, request, r, idParam(p.character_id)),
  '/characters/{character_id}/fittings': (ctx, request, p, r) => characterData(ctx, request, r, idParam(p.character_id)),
  '/characters/{character_id}/roles': (ctx, request, p, r) => characterData(ctx, request, r, idParam(p.character_id)),
  '/corporations/{corporation_id}': (ctx, request, p) => publicRecord(ctx, request, ctx.fixtures.corporations, idParam(p.corporation_id), 'Corporation not found'),
  '/alliances/{alliance_id}': (ctx, request, p) => publicRecord(ctx, request, ctx.fixtures.alliances, idParam(p.alliance_id), 'Alliance not found'),
  '/universe/stations/{station_id}': (ctx, request, p) => {
    const station = ctx.fixtures.stations.get(idParam(p.station_id));
    return station ? cached(ctx, request, station) : esiError(ctx, 404, 'Station not found');
  },
  '/universe/types/{type_id}': (ctx, request, p) => {
    const type = ctx.fixtures.types.get(idParam(p.type_id));
    if (!type) return esiError(ctx, 404, 'Type not found');
    const { categoryId, ...body } = type;
    return cached(ctx, request, body);
  },
  '/universe/system_kills': (ctx, request) => cached(ctx, request, ctx.fixtures.systemKills),
  '/universe/system_jumps': (ctx, request) => cached(ctx, request, ctx.fixtures.systemJumps),
  '/markets/{region_id}/orders': (ctx, request, p) => {
    const regionId = idParam(p.region_id);
    return regionId === null ? esiError(ctx, 404, 'Region not found') : marketOrders(ctx, request, regionId);
  },
  '/markets/prices': (ctx, request) => cached(ctx, request, marketPrices(ctx.fixtures.types)),
  '/universe/regions/{region_id}': (ctx, request, p) => {
    const region = regionRecord(idParam(p.region_id));
    return region ? cached(ctx, request, region) : esiError(ctx, 404, 'Region not found');
  },
  '/killmails/{killmail_id}/{killmail_hash}': killmail,
};

// The POST routes, under the versions esi-routes.mjs lists for them.
const POST_HANDLERS = {
  '/characters/{character_id}/assets/names': (ctx, request, p) => assetNames(ctx, request, idParam(p.character_id)),
};

function route(ctx, request) {
  const method = request.method === 'HEAD' ? 'GET' : request.method;
  if (method !== 'GET' && method !== 'POST') return esiError(ctx, 405, 'Method not allowed');
  const handlers = method === 'POST' ? POST_HANDLERS : HANDLERS;
  const match = matchVersionedPath(request.path, Object.keys(handlers));
  if (!match || !isPublishedVersion(match.route, match.version, method)) return esiError(ctx, 404, 'Not found');
  const ids = Object.entries(match.params).filter(([name]) => name.endsWith('_id'));
  if (ids.some(([, value]) => idParam(value) === null)) return esiError(ctx, 404, 'Not found');
  return handlers[match.route](ctx, request, match.params, match.route);
}

export function createEsiServer(ctx) {
  return createService(ctx, 'esi', (request) => route(ctx, request), {
    hold: () => (errorLimitSecondsLeft(ctx) > 0
      ? { reply: esiError(ctx, 420, ERROR_BODIES[420]), label: 'error-limit-spent' }
      : null),
    faultReply: (fault, status) => {
      if (fault.kind === 'error-limit-spent') ctx.errorLimit.spentUntil = Date.now() + fault.resetSeconds * 1000;
      const reply = esiError(ctx, status, ERROR_BODIES[status] || `Simulated status ${status}`);
      if (status === 420) reply.headers['X-ESI-Error-Limit-Remain'] = '0';
      if (fault.resetSeconds) reply.headers['X-ESI-Error-Limit-Reset'] = String(fault.resetSeconds);
      return reply;
    },
  });
}

// Control interface: JSON over HTTP for tests and for people driving the
// simulator by hand. It reports counts, never token values.
import http from 'node:http';
import { ALL_SCOPES, assetPagesOf, PILOT_IDS } from './fixtures.mjs';
import { FAULT_KINDS, SERVICES } from './faults.mjs';

const MAX_BODY_BYTES = 16 * 1024;

function reply(res, status, data) {
  const body = Buffer.from(JSON.stringify(data, null, 2) + '\n');
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
  res.end(body);
}

function readJson(req) {
  return new Promise((resolve) => {
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      if (size <= MAX_BODY_BYTES) chunks.push(c);
    });
    req.on('end', () => {
      if (size > MAX_BODY_BYTES) return resolve({ error: 'The request body is too large.' });
      const text = Buffer.concat(chunks).toString('utf8').trim();
      if (!text) return resolve({ value: {} });
      try {
        resolve({ value: JSON.parse(text) });
      } catch {
        resolve({ error: 'The request body is not valid JSON.' });
      }
    });
    req.on('error', () => resolve({ error: 'The request body could not be read.' }));
  });
}

const INT = (min, max) => (v) => Number.isInteger(v) && v >= min && v <= max;

// Each setting: validator and, where useful, a normaliser.
const SETTINGS = {
  nextPilot: {
    check: (v) => PILOT_IDS.includes(Number(v)) && /^\d+$/.test(String(v)),
    norm: Number,
    hint: `one of ${PILOT_IDS.join(', ')}`,
  },
  authorizeError: { check: (v) => v === null || (typeof v === 'string' && /^[a-z_]{1,40}$/.test(v)), hint: 'null or an OAuth error code such as "access_denied"' },
  grantedScopes: {
    check: (v) => v === null || (Array.isArray(v) && v.every((s) => ALL_SCOPES.includes(s))),
    hint: 'null (grant what is asked) or a list of known scopes',
  },
  expiresOffsetSeconds: { check: INT(-86400, 86400), hint: 'an integer from -86400 to 86400' },
  accessTokenLifetimeSeconds: { check: INT(-3600, 86400), hint: 'an integer from -3600 to 86400' },
  errorLimitRemain: { check: INT(0, 100), hint: 'an integer from 0 to 100' },
  largeHangarRows: { check: INT(0, 500000), hint: 'an integer from 0 to 500000' },
};

function applySettings(ctx, input) {
  if (!input || typeof input !== 'object' || Array.isArray(input)) return 'Settings must be a JSON object.';
  for (const [name, value] of Object.entries(input)) {
    const rule = SETTINGS[name];
    if (!rule) return `Unknown setting "${name}"; known: ${Object.keys(SETTINGS).join(', ')}.`;
    if (!rule.check(value)) return `${name} must be ${rule.hint}.`;
  }
  for (const [name, value] of Object.entries(input)) ctx.settings[name] = SETTINGS[name].norm ? SETTINGS[name].norm(value) : value;
  return null;
}

function pilotSummary(ctx) {
  return [...ctx.fixtures.pilots.entries()].map(([id, p]) => ({
    characterId: id,
    name: p.info.name,
    corporationId: p.info.corporation_id,
    allianceId: p.info.alliance_id ?? null,
    assetPages: assetPagesOf(p, ctx.settings).length,
    assetRows: assetPagesOf(p, ctx.settings).reduce((n, page) => n + page.length, 0),
    skills: p.skills.skills.length,
    totalSp: p.skills.total_sp,
    queueLength: p.queue.length,
    fittings: p.fittings.length,
    roles: p.roles.roles,
  }));
}

const HELP = {
  'GET /state': 'settings, faults, refresh-token counts and service URLs',
  'GET /settings': 'current switches',
  'POST /settings': 'partial update of nextPilot, authorizeError, grantedScopes, expiresOffsetSeconds, accessTokenLifetimeSeconds, errorLimitRemain, largeHangarRows',
  'GET /faults': 'active faults',
  'POST /faults': `add {kind, service?, path?, method?, count?, status?, retryAfter?, delayMs?, resetSeconds?}; kinds ${FAULT_KINDS.join(', ')}; services ${SERVICES.join(', ')}`,
  'DELETE /faults': 'remove all faults',
  'DELETE /faults/{id}': 'remove one fault',
  'GET /requests': 'request log; query service, since (seq), limit',
  'DELETE /requests': 'clear the request log',
  'GET /refresh-tokens': 'refresh-token counts per pilot',
  'POST /revoke': 'revoke every refresh token of {characterId}',
  'GET /pilots': 'fixture pilot summary',
  'POST /reset': 'defaults, no faults, empty log, no codes or tokens',
};

async function handle(ctx, req, res) {
  // Browsers always send Origin on cross-site POSTs; a test double must not be
  // steerable from a web page.
  if (req.headers.origin) return reply(res, 403, { error: 'The control interface does not accept browser requests.' });
  const url = new URL(String(req.url).replace(/^\/+/, '/'), 'http://control.invalid');
  const path = url.pathname.replace(/\/+$/, '') || '/';
  const method = req.method;
  let body = {};
  if (method === 'POST' || method === 'PUT') {
    const ct = String(req.headers['content-type'] || '');
    const read = await readJson(req);
    if (read.error) return reply(res, 400, { error: read.error });
    if (Object.keys(read.value).length && !ct.startsWith('application/json')) {
      return reply(res, 415, { error: 'Send JSON with Content-Type application/json.' });
    }
    body = read.value;
  } else {
    req.resume();
  }

  if (method === 'GET' && path === '/') return reply(res, 200, { endpoints: HELP });
  if (method === 'GET' && path === '/state') {
    return reply(res, 200, {
      urls: ctx.urls, settings: ctx.settings, faults: ctx.faults.list(), refreshTokens: ctx.tokens.generations(),
      errorLimitSpentUntil: ctx.errorLimit.spentUntil > Date.now() ? new Date(ctx.errorLimit.spentUntil).toISOString() : null,
    });
  }
  if (method === 'GET' && path === '/settings') return reply(res, 200, ctx.settings);
  if ((method === 'POST' || method === 'PUT') && path === '/settings') {
    const error = applySettings(ctx, body);
    return error ? reply(res, 400, { error }) : reply(res, 200, ctx.settings);
  }
  if (method === 'GET' && path === '/faults') return reply(res, 200, { faults: ctx.faults.list() });
  if (method === 'POST' && path === '/faults') {
    const added = ctx.faults.add(body);
    return added.error ? reply(res, 400, { error: added.error }) : reply(res, 201, added.fault);
  }
  if (method === 'DELETE' && path === '/faults') {
    ctx.faults.clear();
    return reply(res, 200, { faults: [] });
  }
  let m;
  if (method === 'DELETE' && (m = /^\/faults\/(\d+)$/.exec(path))) {
    return ctx.faults.remove(Number(m[1])) ? reply(res, 200, { removed: Number(m[1]) }) : reply(res, 404, { error: 'No such fault.' });
  }
  if (method === 'GET' && path === '/requests') {
    const num = (name) => (url.searchParams.has(name) && /^\d+$/.test(url.searchParams.get(name)) ? Number(url.searchParams.get(name)) : undefined);
    return reply(res, 200, {
      requests: ctx.requestLog.list({ service: url.searchParams.get('service') || undefined, since: num('since'), limit: num('limit') }),
    });
  }
  if (method === 'DELETE' && path === '/requests') {
    ctx.requestLog.clear();
    return reply(res, 200, { requests: [] });
  }
  if (method === 'GET' && path === '/refresh-tokens') return reply(res, 200, { pilots: ctx.tokens.generations() });
  if (method === 'POST' && path === '/revoke') {
    const id = Number(body.characterId);
    if (!PILOT_IDS.includes(id)) return reply(res, 400, { error: `characterId must be one of ${PILOT_IDS.join(', ')}.` });
    return reply(res, 200, { characterId: id, revoked: ctx.tokens.revokeCharacter(id) });
  }
  if (method === 'GET' && path === '/pilots') return reply(res, 200, { pilots: pilotSummary(ctx) });
  if (method === 'POST' && path === '/reset') {
    ctx.reset();
    return reply(res, 200, { settings: ctx.settings });
  }
  return reply(res, 404, { error: 'Unknown control path; GET / lists them.' });
}

export function createControlServer(ctx) {
  return http.createServer((req, res) => {
    handle(ctx, req, res).catch((err) => {
      ctx.logger(`control internal error: ${err && err.message}`);
      if (!res.headersSent) reply(res, 500, { error: 'Internal error.' });
    });
  });
}

// Simulated EVE SSO: metadata, authorization (answers at once with a redirect
// as if the player had consented), token endpoint with PKCE and rotating
// refresh tokens, key set and revocation.
import crypto from 'node:crypto';
import { createService, jsonReply } from './http-common.mjs';
import { signJwt } from './tokens.mjs';

const DEV_ORIGIN = /^http:\/\/(localhost|127\.0\.0\.1)(:\d{1,5})?$/;
const AUTHORIZE_LOGGED_PARAMS = ['response_type', 'client_id', 'redirect_uri', 'scope', 'code_challenge_method'];

export function allowedOrigin(ctx, origin) {
  if (typeof origin !== 'string') return null;
  if (origin === 'orvella://app' || DEV_ORIGIN.test(origin) || ctx.config.extraOrigins.includes(origin)) return origin;
  return null;
}

function corsHeaders(ctx, request) {
  const origin = allowedOrigin(ctx, request.headers.origin);
  return origin ? { 'Access-Control-Allow-Origin': origin, Vary: 'Origin' } : { Vary: 'Origin' };
}

// CCP writes the access token's issuer both as the SSO's URL and as its bare
// host; the setting `issuerForm` chooses which one this simulator issues.
export function tokenIssuer(ctx) {
  return ctx.settings.issuerForm === 'host' ? new URL(ctx.urls.sso).host : ctx.urls.sso;
}

export function isSsoIssuer(ctx, issuer) {
  return issuer === ctx.urls.sso || issuer === new URL(ctx.urls.sso).host;
}

function oauthError(status, error, description, extra = {}) {
  return jsonReply(status, { error, error_description: description }, {
    'Cache-Control': 'no-store', Pragma: 'no-cache', ...extra,
  });
}

function metadata(base) {
  return {
    issuer: base,
    authorization_endpoint: `${base}/v2/oauth/authorize`,
    token_endpoint: `${base}/v2/oauth/token`,
    response_types_supported: ['code', 'token'],
    jwks_uri: `${base}/oauth/jwks`,
    revocation_endpoint: `${base}/v2/oauth/revoke`,
    revocation_endpoint_auth_methods_supported: ['client_secret_basic', 'client_secret_post', 'client_secret_jwt'],
    token_endpoint_auth_methods_supported: ['client_secret_basic', 'client_secret_post', 'client_secret_jwt'],
    token_endpoint_auth_signing_alg_values_supported: ['HS256'],
    code_challenge_methods_supported: ['S256'],
  };
}

function redirectTo(redirectUri, params) {
  const url = new URL(redirectUri);
  for (const [k, v] of Object.entries(params)) if (v != null) url.searchParams.set(k, v);
  return { status: 302, headers: { Location: url.toString(), 'Cache-Control': 'no-store' }, body: Buffer.alloc(0) };
}

function authorize(ctx, request) {
  const q = request.query;
  const clientId = q.get('client_id');
  const redirectUri = q.get('redirect_uri');
  // Never redirect to an address the client did not register.
  if (clientId !== ctx.config.clientId) return oauthError(400, 'invalid_client', 'Unknown client_id.');
  if (redirectUri !== ctx.config.redirectUri) return oauthError(400, 'invalid_request', 'redirect_uri does not match the registered callback.');

  const state = q.get('state') || undefined;
  const fail = (error, description) => redirectTo(redirectUri, { error, error_description: description, state });
  if (q.get('response_type') !== 'code') return fail('unsupported_response_type', 'Only response_type=code is supported.');
  if (!state) return fail('invalid_request', 'state is required.');
  if (q.get('code_challenge_method') !== 'S256') return fail('invalid_request', 'code_challenge_method must be S256.');
  const challenge = q.get('code_challenge') || '';
  if (!/^[A-Za-z0-9_-]{43}$/.test(challenge)) return fail('invalid_request', 'code_challenge must be a base64url SHA-256 value.');
  const scopes = (q.get('scope') || '').split(' ').filter(Boolean);
  const unknown = scopes.filter((s) => !ctx.config.scopes.includes(s));
  if (unknown.length) return fail('invalid_scope', `Scope not allowed for this application: ${unknown.join(' ')}`);

  const { authorizeError, nextPilot, grantedScopes } = ctx.settings;
  if (authorizeError) return redirectTo(redirectUri, { error: authorizeError, state });

  const granted = grantedScopes ? scopes.filter((s) => grantedScopes.includes(s)) : scopes;
  const code = ctx.tokens.issueCode({ characterId: nextPilot, scopes: granted, clientId, redirectUri, challenge });
  request.logInfo.pilot = nextPilot;
  return redirectTo(redirectUri, { code, state });
}

function clientIdFrom(request, form) {
  const auth = request.headers.authorization;
  if (typeof auth === 'string' && auth.startsWith('Basic ')) {
    const decoded = Buffer.from(auth.slice(6), 'base64').toString('utf8');
    return decoded.split(':')[0];
  }
  return form.get('client_id');
}

function issueTokens(ctx, grant) {
  const pilot = ctx.fixtures.pilots.get(grant.characterId);
  const now = Math.floor(Date.now() / 1000);
  const lifetime = ctx.settings.accessTokenLifetimeSeconds;
  const claims = {
    scp: grant.scopes.length === 1 ? grant.scopes[0] : grant.scopes,
    jti: crypto.randomUUID(),
    kid: 'JWT-Signature-Key',
    sub: `CHARACTER:EVE:${grant.characterId}`,
    azp: grant.clientId,
    tenant: 'tranquility',
    tier: 'live',
    region: 'world',
    aud: [grant.clientId, 'EVE Online'],
    name: pilot.info.name,
    owner: crypto.createHash('sha1').update(`owner:${grant.characterId}`).digest('base64'),
    exp: now + lifetime,
    iat: now,
    iss: tokenIssuer(ctx),
  };
  const accessToken = signJwt(claims, ctx.keys.privateKey);
  ctx.tokens.noteAccessToken(grant.characterId, accessToken);
  const refreshToken = ctx.tokens.issueRefresh({ ...grant });
  return { access_token: accessToken, expires_in: lifetime, token_type: 'Bearer', refresh_token: refreshToken };
}

function token(ctx, request) {
  const cors = corsHeaders(ctx, request);
  const contentType = String(request.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
  if (contentType !== 'application/x-www-form-urlencoded') {
    return oauthError(400, 'invalid_request', 'Content-Type must be application/x-www-form-urlencoded.', cors);
  }
  const form = new URLSearchParams(request.body.toString('utf8'));
  const grantType = form.get('grant_type');
  request.logInfo.grantType = grantType;
  const clientId = clientIdFrom(request, form);
  if (clientId !== ctx.config.clientId) return oauthError(401, 'invalid_client', 'Unknown client.', cors);

  let result;
  if (grantType === 'authorization_code') {
    result = ctx.tokens.redeemCode({
      code: form.get('code'), verifier: form.get('code_verifier'), clientId, redirectUri: form.get('redirect_uri'),
    });
  } else if (grantType === 'refresh_token') {
    result = ctx.tokens.useRefresh({ token: form.get('refresh_token'), clientId, scope: form.get('scope') });
  } else {
    return oauthError(400, 'unsupported_grant_type', 'grant_type must be authorization_code or refresh_token.', cors);
  }
  if (result.error) return oauthError(400, result.error, result.description, cors);
  request.logInfo.pilot = result.grant.characterId;
  return jsonReply(200, issueTokens(ctx, result.grant), { 'Cache-Control': 'no-store', Pragma: 'no-cache', ...cors });
}

function revoke(ctx, request) {
  const form = new URLSearchParams(request.body.toString('utf8'));
  if (clientIdFrom(request, form) !== ctx.config.clientId) return oauthError(401, 'invalid_client', 'Unknown client.');
  const tokenValue = form.get('token');
  if (tokenValue) ctx.tokens.revokeToken(tokenValue);
  return { status: 200, headers: { ...corsHeaders(ctx, request) }, body: Buffer.alloc(0) };
}

function preflight(ctx, request) {
  const origin = allowedOrigin(ctx, request.headers.origin);
  if (!origin) return { status: 204, headers: { Vary: 'Origin' }, body: Buffer.alloc(0) };
  const asked = String(request.headers['access-control-request-headers'] || '')
    .split(',').map((h) => h.trim().toLowerCase()).filter(Boolean);
  const allowed = asked.filter((h) => ['content-type', 'accept', 'authorization'].includes(h));
  return {
    status: 204,
    headers: {
      'Access-Control-Allow-Origin': origin,
      'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
      'Access-Control-Allow-Headers': allowed.length ? allowed.join(', ') : 'content-type',
      'Access-Control-Max-Age': '600',
      Vary: 'Origin',
    },
    body: Buffer.alloc(0),
  };
}

function handle(ctx, request) {
  const { method, path } = request;
  if (method === 'OPTIONS') return preflight(ctx, request);
  const get = method === 'GET' || method === 'HEAD';
  if (get && path === '/.well-known/oauth-authorization-server') {
    return jsonReply(200, metadata(ctx.urls.sso), { 'Cache-Control': 'public, max-age=300', ...corsHeaders(ctx, request) });
  }
  if (get && path === '/oauth/jwks') {
    return jsonReply(200, ctx.keys.jwks, { 'Cache-Control': 'public, max-age=300', ...corsHeaders(ctx, request) });
  }
  if (get && path === '/v2/oauth/authorize') return authorize(ctx, request);
  if (method === 'POST' && path === '/v2/oauth/token') return token(ctx, request);
  if (method === 'POST' && path === '/v2/oauth/revoke') return revoke(ctx, request);
  return jsonReply(404, { error: 'not_found', error_description: 'Unknown SSO path.' }, corsHeaders(ctx, request));
}

// Authorization requests carry state and the challenge; only harmless
// parameters reach the log.
function logPath(request) {
  if (request.path !== '/v2/oauth/authorize') return request.path;
  const kept = new URLSearchParams();
  for (const name of AUTHORIZE_LOGGED_PARAMS) if (request.query.has(name)) kept.set(name, request.query.get(name));
  const s = kept.toString();
  return s ? `${request.path}?${s}` : request.path;
}

export function createSsoServer(ctx) {
  return createService(ctx, 'sso', (request) => handle(ctx, request), {
    logPath,
    faultReply: (fault, status, request) => {
      const error = status === 429 ? 'rate_limited' : status >= 500 ? 'server_error' : 'invalid_request';
      return oauthError(status, error, 'Simulated failure.', corsHeaders(ctx, request));
    },
  });
}

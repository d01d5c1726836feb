// Signing keys, RS256 access tokens, authorization codes and rotating refresh
// tokens. Token values only ever leave through HTTP responses to the client.
import crypto from 'node:crypto';

export const SIGNING_KID = 'JWT-Signature-Key';

const b64url = (buf) => Buffer.from(buf).toString('base64url');
const randomToken = (bytes = 32) => crypto.randomBytes(bytes).toString('base64url');

export function createKeys() {
  const { privateKey, publicKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
  // CCP's key set also lists an EC key that never signs access tokens; clients
  // must pick the key by kid and algorithm.
  const ec = crypto.generateKeyPairSync('ec', { namedCurve: 'P-256' });
  const rsaJwk = publicKey.export({ format: 'jwk' });
  const ecJwk = ec.publicKey.export({ format: 'jwk' });
  const jwks = {
    keys: [
      { alg: 'RS256', e: rsaJwk.e, kid: SIGNING_KID, kty: 'RSA', n: rsaJwk.n, use: 'sig' },
      { alg: 'ES256', crv: ecJwk.crv, kid: crypto.randomUUID(), kty: 'EC', use: 'sig', x: ecJwk.x, y: ecJwk.y },
    ],
    SkipUnresolvedJsonWebKeys: true,
  };
  return { privateKey, publicKey, jwks };
}

export function signJwt(payload, privateKey) {
  const header = { alg: 'RS256', kid: SIGNING_KID, typ: 'JWT' };
  const input = `${b64url(JSON.stringify(header))}.${b64url(JSON.stringify(payload))}`;
  const signature = crypto.sign('sha256', Buffer.from(input), privateKey);
  return `${input}.${b64url(signature)}`;
}

// → {claims} or {error: 'malformed' | 'signature' | 'expired'}
export function verifyJwt(token, publicKey, nowSeconds) {
  const parts = typeof token === 'string' ? token.split('.') : [];
  if (parts.length !== 3 || parts.some((p) => !/^[A-Za-z0-9_-]+$/.test(p))) return { error: 'malformed' };
  let header;
  let claims;
  try {
    header = JSON.parse(Buffer.from(parts[0], 'base64url').toString('utf8'));
    claims = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
  } catch {
    return { error: 'malformed' };
  }
  if (!header || header.alg !== 'RS256' || header.kid !== SIGNING_KID || !claims || typeof claims !== 'object') {
    return { error: 'malformed' };
  }
  const ok = crypto.verify('sha256', Buffer.from(`${parts[0]}.${parts[1]}`), publicKey, Buffer.from(parts[2], 'base64url'));
  if (!ok) return { error: 'signature' };
  if (typeof claims.exp !== 'number' || claims.exp <= nowSeconds) return { error: 'expired' };
  return { claims };
}

export function pkceChallenge(verifier) {
  return crypto.createHash('sha256').update(verifier, 'ascii').digest('base64url');
}

function safeEqual(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

const CODE_LIFETIME_MS = 5 * 60_000;
// Issued access tokens remembered per pilot, for tests that search for copies.
const ACCESS_TOKENS_KEPT = 200;

export class TokenStore {
  constructor() {
    this.codes = new Map();
    this.refresh = new Map();
    this.stats = new Map();
    this.accessTokens = new Map();
  }

  noteAccessToken(characterId, token) {
    const key = String(characterId);
    const kept = this.accessTokens.get(key) ?? [];
    kept.push(token);
    this.accessTokens.set(key, kept.slice(-ACCESS_TOKENS_KEPT));
  }

  // Every value issued since the last reset, per pilot.
  issuedValues() {
    const refreshTokens = {};
    for (const [token, rec] of this.refresh) (refreshTokens[rec.characterId] ??= []).push(token);
    return { refreshTokens, accessTokens: Object.fromEntries(this.accessTokens) };
  }

  statsFor(characterId) {
    const key = String(characterId);
    if (!this.stats.has(key)) this.stats.set(key, { generation: 0, issued: 0, active: 0, refused: 0, revoked: 0 });
    return this.stats.get(key);
  }

  issueCode(grant) {
    const code = randomToken(24);
    this.codes.set(code, { ...grant, expiresAt: Date.now() + CODE_LIFETIME_MS, used: false, family: null });
    return code;
  }

  // → {grant} or {error, description}
  redeemCode({ code, verifier, clientId, redirectUri }) {
    const grant = typeof code === 'string' ? this.codes.get(code) : undefined;
    if (!grant) return { error: 'invalid_grant', description: 'Authorization code is unknown.' };
    if (grant.used) {
      // A replayed code revokes what the first redemption produced.
      if (grant.family) this.revokeFamily(grant.family);
      return { error: 'invalid_grant', description: 'Authorization code has already been used.' };
    }
    if (grant.expiresAt <= Date.now()) return { error: 'invalid_grant', description: 'Authorization code has expired.' };
    if (!safeEqual(grant.clientId, clientId)) return { error: 'invalid_grant', description: 'Authorization code was issued to another client.' };
    if (grant.redirectUri !== redirectUri) return { error: 'invalid_grant', description: 'redirect_uri does not match the authorization request.' };
    if (typeof verifier !== 'string' || !/^[A-Za-z0-9._~-]{43,128}$/.test(verifier)) {
      return { error: 'invalid_grant', description: 'code_verifier is missing or malformed.' };
    }
    if (!safeEqual(pkceChallenge(verifier), grant.challenge)) {
      return { error: 'invalid_grant', description: 'code_verifier does not match the code_challenge.' };
    }
    grant.used = true;
    grant.family = crypto.randomUUID();
    return { grant };
  }

  issueRefresh({ characterId, scopes, clientId, family }) {
    const token = randomToken(32);
    this.refresh.set(token, { characterId, scopes, clientId, family, state: 'active' });
    const s = this.statsFor(characterId);
    s.generation += 1;
    s.issued += 1;
    s.active += 1;
    return token;
  }

  // Rotation: the presented token is spent whether or not the caller keeps the new one.
  // → {grant} or {error, description}
  useRefresh({ token, clientId, scope }) {
    const rec = typeof token === 'string' ? this.refresh.get(token) : undefined;
    if (!rec) return { error: 'invalid_grant', description: 'Invalid refresh token. Token missing/expired.' };
    const s = this.statsFor(rec.characterId);
    if (rec.state !== 'active') {
      s.refused += 1;
      const why = rec.state === 'used' ? 'Refresh token has already been used.' : 'Refresh token has been revoked.';
      return { error: 'invalid_grant', description: why };
    }
    if (!safeEqual(rec.clientId, clientId)) return { error: 'invalid_grant', description: 'Refresh token was issued to another client.' };
    let scopes = rec.scopes;
    if (typeof scope === 'string' && scope.trim() !== '') {
      const asked = scope.split(' ').filter(Boolean);
      if (asked.some((x) => !rec.scopes.includes(x))) return { error: 'invalid_scope', description: 'Requested scope exceeds the original grant.' };
      scopes = asked;
    }
    rec.state = 'used';
    s.active -= 1;
    return { grant: { characterId: rec.characterId, scopes, clientId: rec.clientId, family: rec.family } };
  }

  revokeToken(token) {
    const rec = this.refresh.get(token);
    if (rec && rec.state === 'active') this.revokeFamily(rec.family);
  }

  revokeFamily(family) {
    for (const rec of this.refresh.values()) {
      if (rec.family === family && rec.state === 'active') this.markRevoked(rec);
    }
  }

  revokeCharacter(characterId) {
    let n = 0;
    for (const rec of this.refresh.values()) {
      if (rec.characterId === characterId && rec.state === 'active') {
        this.markRevoked(rec);
        n += 1;
      }
    }
    return n;
  }

  markRevoked(rec) {
    rec.state = 'revoked';
    const s = this.statsFor(rec.characterId);
    s.active -= 1;
    s.revoked += 1;
  }

  generations() {
    return Object.fromEntries([...this.stats.entries()].map(([k, v]) => [k, { ...v }]));
  }

  clear() {
    this.codes.clear();
    this.refresh.clear();
    this.stats.clear();
    this.accessTokens.clear();
  }
}

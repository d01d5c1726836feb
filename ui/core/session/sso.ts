// EVE SSO as a public OAuth 2.0 client: authorization code with PKCE (S256),
// loopback redirect, refresh-token grant, and access-token verification as a
// JWT against the server's key set. Every request here goes straight from the
// web view to the SSO server.
import { createLocalJWKSet, errors, jwtVerify, type JSONWebKeySet } from 'jose';
import { isPlainObject, readStoredJson, removeStored, writeStoredJson } from '../storage/storage';
import type { SsoConfig } from './ssoConfig';
import { SSO_METADATA_URL } from './ssoConfig';

export const PKCE_STORAGE_KEY = 'orvella.sso-pkce.v1';

export interface SsoMetadata {
  authorization_endpoint: string;
  token_endpoint: string;
  jwks_uri: string;
  issuer: string;
  /** RFC 7009 endpoint, when the server names one. */
  revocation_endpoint?: string;
}

export interface PkceAttempt {
  verifier: string;
  state: string;
  challenge: string;
}

export type SignInReturn =
  | { kind: 'success'; code: string; state: string }
  | { kind: 'error'; message: string };

export interface TokenSet {
  accessToken: string;
  refreshToken: string;
  expiresIn: number;
  tokenType: string;
}

export interface VerifiedIdentity {
  characterId: string;
  characterName: string;
  scopes: string[];
}

const EVE_AUDIENCE = 'EVE Online';
const JWKS_TIMEOUT_MS = 5000;
// Token requests of one pilot wait for each other, so a request that never
// answers must not hold the pilot's data up for good.
const SSO_REQUEST_TIMEOUT_MS = 30_000;
const ASYMMETRIC_ALGORITHMS = [
  'RS256', 'RS384', 'RS512', 'PS256', 'PS384', 'PS512', 'ES256', 'ES384', 'ES512', 'EdDSA', 'Ed25519',
];
const CHARACTER_SUBJECT = /^CHARACTER:EVE:(\d+)$/;

function nonEmptyString(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

async function readJsonBody(response: Response): Promise<unknown> {
  try {
    return JSON.parse(await response.text()) as unknown;
  } catch {
    return undefined;
  }
}

export async function fetchSsoMetadata(): Promise<SsoMetadata> {
  const response = await fetch(SSO_METADATA_URL, {
    headers: { accept: 'application/json' },
    signal: AbortSignal.timeout(SSO_REQUEST_TIMEOUT_MS),
  });
  if (!response.ok) throw new Error('CCP SSO metadata is unavailable.');
  const body = await readJsonBody(response);
  if (
    !isPlainObject(body) ||
    !nonEmptyString(body.authorization_endpoint) ||
    !nonEmptyString(body.token_endpoint) ||
    !nonEmptyString(body.jwks_uri) ||
    !nonEmptyString(body.issuer)
  ) {
    throw new Error('CCP SSO metadata is incomplete.');
  }
  const metadata: SsoMetadata = {
    authorization_endpoint: body.authorization_endpoint,
    token_endpoint: body.token_endpoint,
    jwks_uri: body.jwks_uri,
    issuer: body.issuer,
  };
  if (nonEmptyString(body.revocation_endpoint)) metadata.revocation_endpoint = body.revocation_endpoint;
  return metadata;
}

function base64Url(bytes: Uint8Array): string {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function randomBase64Url(byteCount: number): string {
  return base64Url(crypto.getRandomValues(new Uint8Array(byteCount)));
}

export async function createPkceAttempt(): Promise<PkceAttempt> {
  const verifier = randomBase64Url(32);
  const state = randomBase64Url(24);
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier));
  return { verifier, state, challenge: base64Url(new Uint8Array(digest)) };
}

/** Keeps the attempt in the per-run store while the browser is away. */
export function savePkceAttempt(attempt: PkceAttempt): void {
  writeStoredJson(PKCE_STORAGE_KEY, attempt, 'session');
}

export function loadPkceAttempt(): PkceAttempt | undefined {
  const stored = readStoredJson(PKCE_STORAGE_KEY, 'session');
  if (
    !isPlainObject(stored) ||
    !nonEmptyString(stored.verifier) ||
    typeof stored.state !== 'string' ||
    typeof stored.challenge !== 'string'
  ) {
    return undefined;
  }
  return { verifier: stored.verifier, state: stored.state, challenge: stored.challenge };
}

export function clearPkceAttempt(): void {
  removeStored(PKCE_STORAGE_KEY, 'session');
}

export function buildAuthorizationUrl(authorizationEndpoint: string, config: SsoConfig, attempt: PkceAttempt): string {
  const url = new URL(authorizationEndpoint);
  url.search = new URLSearchParams([
    ['response_type', 'code'],
    ['client_id', config.clientId],
    ['redirect_uri', config.redirectUri],
    ['scope', config.scopes.join(' ')],
    ['state', attempt.state],
    ['code_challenge', attempt.challenge],
    ['code_challenge_method', 'S256'],
  ]).toString();
  return url.toString();
}

export function parseSignInReturn(text: string): SignInReturn {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return { kind: 'error', message: 'The CCP return link is not a valid URL.' };
  }
  if (url.protocol !== 'http:' || url.hostname !== 'localhost' || url.port !== '8765' || url.pathname !== '/callback') {
    return { kind: 'error', message: 'Ignored an unexpected sign-in return link.' };
  }
  const error = url.searchParams.get('error');
  if (error) return { kind: 'error', message: `CCP sign-in was not completed: ${error}.` };
  const code = url.searchParams.get('code');
  const state = url.searchParams.get('state');
  if (!code || !state) {
    return { kind: 'error', message: 'The CCP return link is missing its authorization code or state.' };
  }
  return { kind: 'success', code, state };
}

export function statesMatch(expected: string, received: string): boolean {
  return typeof received === 'string' && received !== '' && received === expected;
}

// Redirects are not followed: a form carrying a code verifier or refresh
// token goes only to the endpoint the metadata named.
async function postTokenForm(tokenEndpoint: string, fields: [string, string][]): Promise<Response> {
  return fetch(tokenEndpoint, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(fields).toString(),
    redirect: 'manual',
    signal: AbortSignal.timeout(SSO_REQUEST_TIMEOUT_MS),
  });
}

function readTokenSet(body: unknown): TokenSet | undefined {
  if (
    !isPlainObject(body) ||
    !nonEmptyString(body.access_token) ||
    !nonEmptyString(body.refresh_token) ||
    !nonEmptyString(body.token_type) ||
    typeof body.expires_in !== 'number' ||
    !Number.isFinite(body.expires_in)
  ) {
    return undefined;
  }
  return {
    accessToken: body.access_token,
    refreshToken: body.refresh_token,
    expiresIn: body.expires_in,
    tokenType: body.token_type,
  };
}

export async function exchangeAuthorizationCode(
  metadata: SsoMetadata,
  clientId: string,
  redirectUri: string,
  code: string,
  attempt: PkceAttempt,
): Promise<TokenSet> {
  const response = await postTokenForm(metadata.token_endpoint, [
    ['grant_type', 'authorization_code'],
    ['code', code],
    ['code_verifier', attempt.verifier],
    ['client_id', clientId],
    ['redirect_uri', redirectUri],
  ]);
  if (!response.ok) throw new Error('CCP could not exchange the authorization code.');
  const tokens = readTokenSet(await readJsonBody(response));
  if (!tokens) throw new Error('CCP returned an incomplete token response.');
  return tokens;
}

export const REFRESH_REFUSED_MESSAGE =
  'CCP could not refresh the secure EVE connection. Connect the character again in Settings.';

/**
 * CCP refused the refresh token itself (`invalid_grant`: revoked, expired or
 * already spent). Asking again with the same token cannot succeed.
 */
export class RefreshTokenRefused extends Error {
  constructor() {
    super(REFRESH_REFUSED_MESSAGE);
    this.name = 'RefreshTokenRefused';
  }
}

export async function refreshTokenGrant(metadata: SsoMetadata, clientId: string, refreshToken: string): Promise<TokenSet> {
  const response = await postTokenForm(metadata.token_endpoint, [
    ['grant_type', 'refresh_token'],
    ['refresh_token', refreshToken],
    ['client_id', clientId],
  ]);
  if (!response.ok) {
    const body = response.status === 400 ? await readJsonBody(response) : undefined;
    if (isPlainObject(body) && body.error === 'invalid_grant') throw new RefreshTokenRefused();
    throw new Error(REFRESH_REFUSED_MESSAGE);
  }
  const tokens = readTokenSet(await readJsonBody(response));
  if (!tokens) throw new Error('CCP returned an incomplete refresh response.');
  return tokens;
}

/**
 * Asks CCP to revoke a refresh token (RFC 7009) as the public client. Fails
 * with a sentence when the server names no revocation endpoint or refuses.
 */
export async function revokeRefreshToken(metadata: SsoMetadata, clientId: string, refreshToken: string): Promise<void> {
  if (!metadata.revocation_endpoint) throw new Error('CCP SSO names no revocation endpoint.');
  const response = await postTokenForm(metadata.revocation_endpoint, [
    ['token', refreshToken],
    ['token_type_hint', 'refresh_token'],
    ['client_id', clientId],
  ]);
  if (!response.ok) throw new Error('CCP did not accept the revocation request.');
}

async function fetchKeySet(jwksUri: string): Promise<JSONWebKeySet> {
  let body: unknown;
  try {
    const response = await fetch(jwksUri, {
      headers: { accept: 'application/json, application/jwk-set+json' },
      signal: AbortSignal.timeout(JWKS_TIMEOUT_MS),
      redirect: 'manual',
    });
    if (response.status !== 200) {
      throw new errors.JOSEError('Expected 200 OK from the JSON Web Key Set HTTP response');
    }
    const text = await response.text();
    try {
      body = JSON.parse(text) as unknown;
    } catch {
      body = undefined;
    }
  } catch (error) {
    if (error instanceof Error && error.name === 'TimeoutError') throw new errors.JWKSTimeout();
    throw error;
  }
  if (!isPlainObject(body) || !Array.isArray(body.keys)) throw new errors.JWKSInvalid('JSON Web Key Set malformed');
  // Only public keys of asymmetric types may sign an access token.
  const keys = body.keys.filter(
    (key) => isPlainObject(key) && (key.kty === 'RSA' || key.kty === 'EC' || key.kty === 'OKP') && !('d' in key),
  );
  return { keys } as JSONWebKeySet;
}

function ssoOrigin(): string {
  return new URL(SSO_METADATA_URL).origin;
}

function readScopes(scp: unknown): string[] {
  if (typeof scp === 'string') return scp.split(' ').filter((scope) => scope !== '');
  if (Array.isArray(scp)) return scp.filter((scope): scope is string => typeof scope === 'string' && scope !== '');
  return [];
}

export async function verifyAccessToken(accessToken: string, metadata: SsoMetadata): Promise<VerifiedIdentity> {
  const keySet = createLocalJWKSet(await fetchKeySet(metadata.jwks_uri));
  const { payload } = await jwtVerify(accessToken, keySet, {
    audience: EVE_AUDIENCE,
    algorithms: ASYMMETRIC_ALGORITHMS,
    clockTolerance: 0,
  });
  const origin = ssoOrigin();
  const issuer = payload.iss;
  if (issuer !== metadata.issuer && issuer !== `${origin}/` && issuer !== origin) {
    throw new Error('CCP token issuer validation failed.');
  }
  const subject = typeof payload.sub === 'string' ? CHARACTER_SUBJECT.exec(payload.sub) : null;
  const name = (payload as { name?: unknown }).name;
  if (!subject || typeof name !== 'string') {
    throw new Error('CCP token does not contain a valid character identity.');
  }
  return { characterId: subject[1], characterName: name, scopes: readScopes((payload as { scp?: unknown }).scp) };
}

// The page's part of EVE SSO as a public OAuth 2.0 client: the PKCE attempt
// (S256), the authorization URL for the system browser, and reading the
// loopback return. The host does the rest (metadata, the code exchange, the
// access token's check, refresh grants and revocation), so no token ever
// reaches the page.
import { isPlainObject, readStoredJson, removeStored, writeStoredJson } from '../storage/storage';
import type { SsoConfig } from './ssoConfig';

export const PKCE_STORAGE_KEY = 'orvella.sso-pkce.v1';

export interface PkceAttempt {
  verifier: string;
  state: string;
  challenge: string;
}

export type SignInReturn =
  | { kind: 'success'; code: string; state: string }
  | { kind: 'error'; message: string };

function nonEmptyString(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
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

/** The host's answer when CCP refused the pilot's refresh token: the sign-in has lapsed. */
export const REFRESH_REFUSED_MESSAGE =
  'CCP could not refresh the secure EVE connection. Connect the character again in Settings.';

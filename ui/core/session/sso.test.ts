// @vitest-environment jsdom
import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import {
  buildAuthorizationUrl,
  clearPkceAttempt,
  createPkceAttempt,
  loadPkceAttempt,
  parseSignInReturn,
  PKCE_STORAGE_KEY,
  savePkceAttempt,
  statesMatch,
} from './sso';
import { REDIRECT_URI, SSO_SCOPES } from './ssoConfig';

const SSO_ORIGIN = 'https://login.eveonline.com';

const base64Url = (buffer: Buffer) => buffer.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

describe('PKCE attempt', () => {
  it('has a 43-character verifier, a 32-character state and the S256 challenge of the verifier', async () => {
    const attempt = await createPkceAttempt();
    expect(attempt.verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(attempt.state).toMatch(/^[A-Za-z0-9_-]{32}$/);
    expect(attempt.challenge).toBe(base64Url(createHash('sha256').update(attempt.verifier, 'ascii').digest()));
    const other = await createPkceAttempt();
    expect(other.verifier).not.toBe(attempt.verifier);
    expect(other.state).not.toBe(attempt.state);
  });

  it('lives in the per-run store and reads back leniently', async () => {
    const attempt = await createPkceAttempt();
    savePkceAttempt(attempt);
    expect(JSON.parse(sessionStorage.getItem(PKCE_STORAGE_KEY) as string)).toEqual(attempt);
    expect(loadPkceAttempt()).toEqual(attempt);
    clearPkceAttempt();
    expect(loadPkceAttempt()).toBeUndefined();
    sessionStorage.setItem(PKCE_STORAGE_KEY, '{broken');
    expect(loadPkceAttempt()).toBeUndefined();
    expect(localStorage.getItem(PKCE_STORAGE_KEY)).toBeNull();
  });
});

describe('authorization URL', () => {
  it('replaces the query with the parameters in order, spaces as +', () => {
    const url = buildAuthorizationUrl(
      `${SSO_ORIGIN}/v2/oauth/authorize?prompt=login&x=1`,
      { clientId: 'abc123', redirectUri: REDIRECT_URI, scopes: [...SSO_SCOPES] },
      { verifier: 'v', state: 'st+ate/', challenge: 'chal_lenge-' },
    );
    expect(url).toBe(
      `${SSO_ORIGIN}/v2/oauth/authorize?response_type=code&client_id=abc123` +
        '&redirect_uri=http%3A%2F%2Flocalhost%3A8765%2Fcallback' +
        '&scope=esi-skills.read_skills.v1+esi-skills.read_skillqueue.v1+esi-assets.read_assets.v1' +
        '+esi-fittings.read_fittings.v1+esi-characters.read_corporation_roles.v1' +
        '&state=st%2Bate%2F&code_challenge=chal_lenge-&code_challenge_method=S256',
    );
  });
});

describe('sign-in return', () => {
  it.each([
    ['not a URL', 'localhost/callback?code=a', { kind: 'error', message: 'The CCP return link is not a valid URL.' }],
    ['127.0.0.1', 'http://127.0.0.1:8765/callback?code=a&state=b', { kind: 'error', message: 'Ignored an unexpected sign-in return link.' }],
    ['another port', 'http://localhost:8766/callback?code=a&state=b', { kind: 'error', message: 'Ignored an unexpected sign-in return link.' }],
    ['a trailing slash', 'http://localhost:8765/callback/?code=a&state=b', { kind: 'error', message: 'Ignored an unexpected sign-in return link.' }],
    ['https', 'https://localhost:8765/callback?code=a&state=b', { kind: 'error', message: 'Ignored an unexpected sign-in return link.' }],
    ['the app scheme', 'eveauth-orvella://callback?code=a&state=b', { kind: 'error', message: 'Ignored an unexpected sign-in return link.' }],
    ['an error', 'http://localhost:8765/callback?error=access_denied&state=b', { kind: 'error', message: 'CCP sign-in was not completed: access_denied.' }],
    ['an encoded error', 'http://localhost:8765/callback?error=invalid%20scope&code=a&state=b', { kind: 'error', message: 'CCP sign-in was not completed: invalid scope.' }],
    ['an empty error', 'http://localhost:8765/callback?error=&code=a&state=b', { kind: 'success', code: 'a', state: 'b' }],
    ['no code', 'http://localhost:8765/callback?state=b', { kind: 'error', message: 'The CCP return link is missing its authorization code or state.' }],
    ['an empty state', 'http://localhost:8765/callback?code=a&state=', { kind: 'error', message: 'The CCP return link is missing its authorization code or state.' }],
    ['a success', 'http://localhost:8765/callback?code=a%2Bb&state=s', { kind: 'success', code: 'a+b', state: 's' }],
  ])('handles %s', (_label, text, expected) => {
    expect(parseSignInReturn(text)).toEqual(expected);
  });

  it.each([
    ['equal', 'abcdef', 'abcdef', true],
    ['one character off', 'abcdef', 'abcdeg', false],
    ['empty received', 'abcdef', '', false],
    ['both empty', '', '', false],
  ])('states %s', (_label, expected, received, result) => {
    expect(statesMatch(expected, received)).toBe(result);
  });
});

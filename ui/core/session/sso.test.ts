// @vitest-environment jsdom
import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  buildAuthorizationUrl,
  clearPkceAttempt,
  createPkceAttempt,
  exchangeAuthorizationCode,
  fetchSsoMetadata,
  loadPkceAttempt,
  parseSignInReturn,
  PKCE_STORAGE_KEY,
  refreshTokenGrant,
  savePkceAttempt,
  statesMatch,
  verifyAccessToken,
  type SsoMetadata,
} from './sso';
import { REDIRECT_URI, SSO_METADATA_URL, SSO_SCOPES } from './ssoConfig';
import { createFakeSso, formOf, json, SSO_ORIGIN, testMetadata, type FakeSso } from './ssoTestServer';

const base64Url = (buffer: Buffer) => buffer.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

let sso: FakeSso;
beforeEach(async () => {
  sso = await createFakeSso();
  vi.stubGlobal('fetch', vi.fn(sso.fetch));
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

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

describe('metadata', () => {
  it('reads the four fields from the metadata document', async () => {
    expect(await fetchSsoMetadata()).toEqual(testMetadata);
    expect(sso.requests[0].url).toBe(SSO_METADATA_URL);
  });

  it.each([
    ['a 503', () => new Response('down', { status: 503 }), 'CCP SSO metadata is unavailable.'],
    ['a missing jwks_uri', () => json({ ...testMetadata, jwks_uri: undefined }), 'CCP SSO metadata is incomplete.'],
    ['an empty issuer', () => json({ ...testMetadata, issuer: '' }), 'CCP SSO metadata is incomplete.'],
    ['a body that is not JSON', () => new Response('<html>'), 'CCP SSO metadata is incomplete.'],
  ])('refuses %s', async (_label, answer, message) => {
    sso.setRoute(SSO_METADATA_URL, answer);
    await expect(fetchSsoMetadata()).rejects.toThrow(message);
  });
});

describe('token endpoint', () => {
  const attempt = { verifier: 'verifier-43', state: 'state', challenge: 'challenge' };
  const complete = { access_token: 'at', refresh_token: 'rt', expires_in: 1199, token_type: 'Bearer' };

  it('exchanges the code with the form fields in order', async () => {
    sso.setRoute(testMetadata.token_endpoint, () => json(complete));
    const tokens = await exchangeAuthorizationCode(testMetadata, 'client', REDIRECT_URI, 'the code', attempt);
    expect(tokens).toEqual({ accessToken: 'at', refreshToken: 'rt', expiresIn: 1199, tokenType: 'Bearer' });
    const request = sso.requests.at(-1)!;
    expect(request.init?.method).toBe('POST');
    expect(new Headers(request.init?.headers).get('content-type')).toBe('application/x-www-form-urlencoded');
    expect(formOf(request)).toEqual([
      ['grant_type', 'authorization_code'],
      ['code', 'the code'],
      ['code_verifier', 'verifier-43'],
      ['client_id', 'client'],
      ['redirect_uri', REDIRECT_URI],
    ]);
  });

  it('refreshes with the form fields in order', async () => {
    sso.setRoute(testMetadata.token_endpoint, () => json(complete));
    await refreshTokenGrant(testMetadata, 'client', 'old-rt');
    expect(formOf(sso.requests.at(-1)!)).toEqual([
      ['grant_type', 'refresh_token'],
      ['refresh_token', 'old-rt'],
      ['client_id', 'client'],
    ]);
  });

  it.each([
    ['no expires_in', { ...complete, expires_in: undefined }],
    ['expires_in as text', { ...complete, expires_in: '1199' }],
    ['an empty refresh token', { ...complete, refresh_token: '' }],
    ['no token type', { ...complete, token_type: undefined }],
    ['a list', [complete]],
  ])('calls a response with %s incomplete', async (_label, body) => {
    sso.setRoute(testMetadata.token_endpoint, () => json(body));
    await expect(exchangeAuthorizationCode(testMetadata, 'c', REDIRECT_URI, 'code', attempt)).rejects.toThrow(
      'CCP returned an incomplete token response.',
    );
    await expect(refreshTokenGrant(testMetadata, 'c', 'rt')).rejects.toThrow('CCP returned an incomplete refresh response.');
  });

  it('reports a refused grant', async () => {
    sso.setRoute(testMetadata.token_endpoint, () => json({ error: 'invalid_grant' }, 400));
    await expect(exchangeAuthorizationCode(testMetadata, 'c', REDIRECT_URI, 'code', attempt)).rejects.toThrow(
      'CCP could not exchange the authorization code.',
    );
    await expect(refreshTokenGrant(testMetadata, 'c', 'rt')).rejects.toThrow(
      'CCP could not refresh the secure EVE connection. Connect the character again in Settings.',
    );
  });

  it('does not follow a redirect with the form', async () => {
    sso.setRoute(testMetadata.token_endpoint, () => new Response(null, { status: 307, headers: { location: 'http://elsewhere/' } }));
    await expect(refreshTokenGrant(testMetadata, 'c', 'rt')).rejects.toThrow('CCP could not refresh');
    expect(sso.requests.at(-1)?.init?.redirect).toBe('manual');
  });
});

describe('access token verification', () => {
  const identity = { sub: 'CHARACTER:EVE:90000001', name: 'Ava Nightfall', aud: ['client', 'EVE Online'], iss: testMetadata.issuer };
  const metadata: SsoMetadata = testMetadata;

  it('returns the identity and fetches the key set with the agreed request', async () => {
    const token = await sso.sign({ ...identity, scp: ['esi-skills.read_skills.v1', 'esi-assets.read_assets.v1'] });
    await expect(verifyAccessToken(token, metadata)).resolves.toEqual({
      characterId: '90000001',
      characterName: 'Ava Nightfall',
      scopes: ['esi-skills.read_skills.v1', 'esi-assets.read_assets.v1'],
    });
    const keyRequest = sso.requests.find((request) => request.url === testMetadata.jwks_uri)!;
    expect(new Headers(keyRequest.init?.headers).get('accept')).toBe('application/json, application/jwk-set+json');
    expect(keyRequest.init?.redirect).toBe('manual');
    expect(keyRequest.init?.signal).toBeInstanceOf(AbortSignal);
  });

  it('fetches the key set anew for every verification', async () => {
    const token = await sso.sign(identity);
    await verifyAccessToken(token, metadata);
    await verifyAccessToken(token, metadata);
    expect(sso.requests.filter((request) => request.url === testMetadata.jwks_uri)).toHaveLength(2);
  });

  it.each([
    ['a space-separated string', 'a b  c', ['a', 'b', 'c']],
    ['a list with an empty member', ['a', '', 'b', 7], ['a', 'b']],
    ['a number', 5, []],
    ['nothing', undefined, []],
  ])('reads scp given as %s', async (_label, scp, scopes) => {
    const token = await sso.sign({ ...identity, scp });
    expect((await verifyAccessToken(token, metadata)).scopes).toEqual(scopes);
  });

  it.each([
    ['the metadata issuer', testMetadata.issuer],
    ['the SSO origin with a slash', `${SSO_ORIGIN}/`],
    ['the SSO origin without a slash', SSO_ORIGIN],
  ])('accepts %s as issuer', async (_label, iss) => {
    await expect(verifyAccessToken(await sso.sign({ ...identity, iss }), metadata)).resolves.toMatchObject({
      characterId: '90000001',
    });
  });

  it.each([
    ['another host', 'https://login.example.net'],
    ['the origin with a path', `${SSO_ORIGIN}/v2`],
    ['no issuer', undefined],
  ])('refuses %s as issuer', async (_label, iss) => {
    await expect(verifyAccessToken(await sso.sign({ ...identity, iss }), metadata)).rejects.toThrow(
      'CCP token issuer validation failed.',
    );
  });

  it.each([
    ['a subject without digits', { sub: 'CHARACTER:EVE:' }],
    ['a corporation subject', { sub: 'CORPORATION:EVE:98000001' }],
    ['a name that is a number', { name: 42 }],
    ['no name', { name: undefined }],
  ])('refuses %s', async (_label, change) => {
    await expect(verifyAccessToken(await sso.sign({ ...identity, ...change }), metadata)).rejects.toThrow(
      'CCP token does not contain a valid character identity.',
    );
  });

  it('refuses a token for another audience', async () => {
    await expect(verifyAccessToken(await sso.sign({ ...identity, aud: 'client' }), metadata)).rejects.toThrow(/aud/);
  });

  it('applies exp and nbf with no tolerance', async () => {
    const now = Math.floor(Date.now() / 1000);
    await expect(verifyAccessToken(await sso.sign(identity, { expiresIn: now - 1 }), metadata)).rejects.toThrow(/exp/);
    await expect(verifyAccessToken(await sso.sign(identity, { expiresIn: now }), metadata)).rejects.toThrow(/exp/);
    await expect(verifyAccessToken(await sso.sign({ ...identity, nbf: now + 2 }), metadata)).rejects.toThrow(/nbf/);
    await expect(verifyAccessToken(await sso.sign({ ...identity, nbf: now - 1 }), metadata)).resolves.toBeTruthy();
  });

  it('refuses a token signed by a key outside the key set', async () => {
    const stranger = await createFakeSso({ ownKeys: true });
    await expect(verifyAccessToken(await stranger.sign(identity), metadata)).rejects.toThrow(/signature verification failed/);
    await expect(verifyAccessToken(await sso.sign(identity, { kid: 'unknown' }), metadata)).rejects.toThrow(/no applicable key/);
  });

  it('refuses an unsigned token and a symmetric key offered in the key set', async () => {
    const header = Buffer.from(JSON.stringify({ alg: 'none' })).toString('base64url');
    const body = Buffer.from(JSON.stringify({ ...identity, exp: Math.floor(Date.now() / 1000) + 60 })).toString('base64url');
    await expect(verifyAccessToken(`${header}.${body}.`, metadata)).rejects.toThrow(/alg/);

    const secret = new Uint8Array(Buffer.from('0123456789abcdef0123456789abcdef'));
    sso.setRoute(testMetadata.jwks_uri, () => json({ keys: [{ kty: 'oct', kid: 'hs', k: Buffer.from(secret).toString('base64url') }] }));
    const { SignJWT } = await import('jose');
    const hmac = await new SignJWT(identity).setProtectedHeader({ alg: 'HS256', kid: 'hs' }).setExpirationTime('5m').sign(secret);
    await expect(verifyAccessToken(hmac, metadata)).rejects.toThrow(/alg/);
  });

  it.each([
    ['a 404', () => new Response('', { status: 404 }), /Expected 200 OK/],
    ['a redirect', () => new Response(null, { status: 302, headers: { location: 'http://x/' } }), /Expected 200 OK/],
    ['a body without keys', () => json({ nokeys: true }), /malformed/],
  ])('fails when the key set answers with %s', async (_label, answer, message) => {
    sso.setRoute(testMetadata.jwks_uri, answer);
    await expect(verifyAccessToken(await sso.sign(identity), metadata)).rejects.toThrow(message);
  });

  it('gives up on a key set that does not answer within 5 seconds', async () => {
    const token = await sso.sign(identity);
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const timeout = vi.spyOn(AbortSignal, 'timeout');
    sso.setRoute(
      testMetadata.jwks_uri,
      (init) =>
        new Promise<Response>((_resolve, reject) => {
          init?.signal?.addEventListener('abort', () => reject(init.signal?.reason));
        }),
    );
    const verifying = verifyAccessToken(token, metadata);
    const outcome = expect(verifying).rejects.toThrow(/timed out/);
    expect(timeout).toHaveBeenCalledWith(5000);
    await vi.advanceTimersByTimeAsync(5000);
    await outcome;
  });
});

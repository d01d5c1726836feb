// Test support: an in-memory stand-in for the SSO server's metadata, key set
// and token endpoints, answering a stubbed fetch. Keys are real RS256 keys.
import { exportJWK, generateKeyPair, SignJWT, type JWTPayload } from 'jose';
import { SSO_METADATA_URL } from './ssoConfig';

export const SSO_ORIGIN = new URL(SSO_METADATA_URL).origin;

export const testMetadata = {
  authorization_endpoint: `${SSO_ORIGIN}/v2/oauth/authorize`,
  token_endpoint: `${SSO_ORIGIN}/v2/oauth/token`,
  jwks_uri: `${SSO_ORIGIN}/oauth/jwks`,
  issuer: 'https://issuer.example',
};

export interface RecordedRequest {
  url: string;
  init: RequestInit | undefined;
}

export interface FakeSso {
  requests: RecordedRequest[];
  metadata: Record<string, unknown>;
  setRoute(url: string, answer: (init: RequestInit | undefined) => Response | Promise<Response>): void;
  routeFor(url: string): ((init: RequestInit | undefined) => Response | Promise<Response>) | undefined;
  sign(payload: JWTPayload, options?: { kid?: string; expiresIn?: string | number }): Promise<string>;
  fetch: (input: string | URL | Request, init?: RequestInit) => Promise<Response>;
}

export const json = (value: unknown, status = 200) =>
  new Response(JSON.stringify(value), { status, headers: { 'content-type': 'application/json' } });

// Key generation is slow; tests share one pair unless they ask for a stranger.
let sharedKeys: ReturnType<typeof generateKeyPair> | undefined;

export async function createFakeSso(options: { ownKeys?: boolean } = {}): Promise<FakeSso> {
  const keys = options.ownKeys ? generateKeyPair('RS256', { extractable: true }) : (sharedKeys ??= generateKeyPair('RS256', { extractable: true }));
  const { publicKey, privateKey } = await keys;
  const jwk = { ...(await exportJWK(publicKey)), kid: 'JWT-Signature-Key', alg: 'RS256', use: 'sig' };
  const requests: RecordedRequest[] = [];
  const routes = new Map<string, (init: RequestInit | undefined) => Response | Promise<Response>>();
  const fake: FakeSso = {
    requests,
    metadata: { ...testMetadata },
    setRoute(url, answer) {
      routes.set(url, answer);
    },
    routeFor(url) {
      return routes.get(url);
    },
    async sign(payload, options = {}) {
      return new SignJWT(payload)
        .setProtectedHeader({ alg: 'RS256', kid: options.kid ?? 'JWT-Signature-Key', typ: 'JWT' })
        .setIssuedAt()
        .setExpirationTime(options.expiresIn ?? '20m')
        .sign(privateKey);
    },
    async fetch(input, init) {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.toString() : input.url;
      requests.push({ url, init });
      const route = routes.get(url);
      if (!route) return new Response('not found', { status: 404 });
      return route(init);
    },
  };
  fake.setRoute(SSO_METADATA_URL, () => json(fake.metadata));
  fake.setRoute(testMetadata.jwks_uri, () => json({ keys: [jwk] }));
  return fake;
}

export function formOf(request: RecordedRequest): [string, string][] {
  return [...new URLSearchParams(String(request.init?.body ?? '')).entries()];
}

// Turns an ESI request into a fetch_eve_esi host call and the gateway's
// answer back into a small HTTP-like response.
import { fetchEveEsi } from '../host/commands';

export const ESI_BASE_URL = 'https://esi.evetech.net';

export interface EsiHttpResponse {
  status: number;
  headers: Record<string, string>;
  body: string;
}

export type EsiFetcher = (url: string, headers: Record<string, string>) => Promise<EsiHttpResponse>;

export const NO_BEARER_MESSAGE = 'Connect an EVE character before requesting protected ESI data.';

/** Case-insensitive header lookup. */
export function headerValue(headers: Record<string, string>, name: string): string | undefined {
  const wanted = name.toLowerCase();
  for (const [key, value] of Object.entries(headers)) {
    if (key.toLowerCase() === wanted) return value;
  }
  return undefined;
}

export function esiUrl(path: string): string {
  return ESI_BASE_URL + path;
}

export const EsiTransport: EsiFetcher = async (url, headers) => {
  const parsed = new URL(url, ESI_BASE_URL);
  const path = parsed.pathname + parsed.search;
  const authorization = headerValue(headers, 'Authorization');
  if (authorization === undefined || !authorization.startsWith('Bearer ') || authorization.length === 7) {
    throw new Error(NO_BEARER_MESSAGE);
  }
  const etag = headerValue(headers, 'If-None-Match');
  const answer = await fetchEveEsi(path, authorization.slice(7), etag === undefined || etag === '' ? undefined : etag);
  const responseHeaders: Record<string, string> = {};
  const copy = (name: string, value: string | null) => {
    if (value !== null && value !== '') responseHeaders[name] = value;
  };
  copy('ETag', answer.etag);
  copy('Expires', answer.expires);
  copy('Retry-After', answer.retryAfter);
  copy('X-ESI-Error-Limit-Remain', answer.errorLimitRemaining);
  copy('X-Pages', answer.pages);
  copy('X-ESI-Error-Limit-Reset', answer.errorLimitReset);
  return { status: answer.status, headers: responseHeaders, body: answer.body };
};

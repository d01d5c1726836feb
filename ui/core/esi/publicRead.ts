// Public ESI reads: a path only, no token and no ETag. Anything but a 200
// with a JSON body is a failure for the caller to fall back from.
import { fetchEveEsi } from '../host/commands';

export interface PublicReadResult {
  body: unknown;
  expires: string | null;
  /** ESI's X-Pages, as sent. */
  pages: string | null;
}

export async function readPublicEsi(path: string, failure: (status: number) => string): Promise<PublicReadResult> {
  const response = await fetchEveEsi(path);
  if (response.status !== 200) throw new Error(failure(response.status));
  return { body: JSON.parse(response.body) as unknown, expires: response.expires, pages: response.pages };
}

// Long texts of host replies (an ESI body of many megabytes) travel apart from
// the reply: in their place the reply holds {"$hostText": path}, a one-time
// address under the app's own origin from which the page reads the bytes. The
// host thus keeps one copy of a body and never builds a JavaScript string of
// it. The bytes are the server's own; they become text here, as the host's
// gateways specify: an invalid UTF-8 sequence becomes U+FFFD, a byte order
// mark stays.

const HOST_TEXT_KEY = '$hostText';
const HOST_TEXT_PREFIX = '/host-text/';
const READ_FAILED = 'ORVELLA could not complete the request.';

export type HostTextReader = (path: string) => Promise<string>;

/** The bytes as text: each maximal invalid UTF-8 sequence becomes one U+FFFD. */
export function decodeHostText(bytes: ArrayBuffer | Uint8Array): string {
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
}

export const readHostText: HostTextReader = async (path) => {
  const response = await fetch(path, { cache: 'no-store' });
  if (!response.ok) throw new Error(READ_FAILED);
  return decodeHostText(await response.arrayBuffer());
};

function hostTextPath(value: object): string | null {
  const path = (value as Record<string, unknown>)[HOST_TEXT_KEY];
  return typeof path === 'string' && path.startsWith(HOST_TEXT_PREFIX) && Object.keys(value).length === 1 ? path : null;
}

/** The reply with every text it left at the app's origin back in its place. */
export async function withHostTexts(value: unknown, read: HostTextReader = readHostText): Promise<unknown> {
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) return Promise.all(value.map((member) => withHostTexts(member, read)));
  const path = hostTextPath(value);
  if (path !== null) {
    try {
      return await read(path);
    } catch {
      throw new Error(READ_FAILED);
    }
  }
  const members = await Promise.all(
    Object.entries(value).map(async ([key, member]) => [key, await withHostTexts(member, read)] as const),
  );
  return Object.fromEntries(members);
}

// The fallback rule for loaders: on any failure of a live read, the stored
// response of any age is served as "CACHED DATA"; with nothing stored the
// read's own error goes on. The client keeps its typed errors (a 503 with a
// stored entry is still "UNAVAILABLE" there); the loader decides to fall back.
// A fallback carries the failure's sentence, so a view can say the refresh failed.
import type { EsiResponseCache } from './esiCache';
import { refreshFailureOf, type EsiReadResult } from './esiClient';

export async function readWithStoredFallback<T>(
  cache: Pick<EsiResponseCache, 'load'>,
  cacheKey: string,
  read: () => Promise<EsiReadResult<T>>,
): Promise<EsiReadResult<T>> {
  try {
    return await read();
  } catch (error) {
    const entry = await cache.load(cacheKey);
    if (!entry) throw error;
    return { data: entry.data as T, status: 'CACHED DATA', fetchedAt: entry.fetchedAt, refreshFailure: refreshFailureOf(error) };
  }
}

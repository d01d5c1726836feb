// Simulated zKillboard API: one system's killmails of a recent window,
// gzip-coded when the client accepts it.
import { createService, gzipIfAccepted, httpDate, jsonReply, strongEtag } from './http-common.mjs';
import { zkillEntry } from './fixtures-kills.mjs';

// The system's killmails inside the window, in the fixture's own order, in
// zKillboard's list shape: no time, the hash and values under zkb.
function killmails(ctx, systemId, pastSeconds, now) {
  return [...ctx.fixtures.killmails.values()]
    .filter((k) => k.systemId === systemId && now - k.at <= pastSeconds * 1000)
    .map((k) => zkillEntry(k, ctx.urls.esi));
}

function route(ctx, request) {
  if (request.method !== 'GET' && request.method !== 'HEAD') return jsonReply(405, { error: 'Method not allowed' });
  const m = /^\/api\/solarSystemID\/(\d{1,12})\/pastSeconds\/(\d{1,7})\/$/.exec(request.path);
  if (!m) return jsonReply(404, { error: 'Invalid request' });
  const pastSeconds = Number(m[2]);
  if (pastSeconds % 3600 !== 0 || pastSeconds < 3600 || pastSeconds > 604800) {
    return jsonReply(400, { error: 'pastSeconds must be a multiple of 3600, at most 604800' });
  }
  const now = Date.now();
  const body = Buffer.from(JSON.stringify(killmails(ctx, Number(m[1]), pastSeconds, now)));
  const reply = {
    status: 200,
    headers: {
      'Content-Type': 'application/json; charset=utf-8',
      ETag: strongEtag(body),
      Expires: httpDate(now + 3600_000),
      'Cache-Control': 'public, max-age=3600',
    },
    body,
  };
  return gzipIfAccepted(request, reply);
}

export function createZkillServer(ctx) {
  return createService(ctx, 'zkill', (request) => route(ctx, request), {
    faultReply: (fault, status) => jsonReply(status, { error: `Simulated status ${status}` }),
  });
}

// Simulated zKillboard API: one system's killmails of a recent window,
// gzip-coded when the client accepts it.
import { createService, gzipIfAccepted, httpDate, jsonReply, strongEtag } from './http-common.mjs';
import { ZKILL_LOSSES } from './fixtures.mjs';

const HOUR = 3600_000;

// Kill times hang off an anchor that moves forward in whole hours, so answers
// (and their ETags) stay identical within an hour and never age out of the window.
function anchorTime(startedAt, now) {
  return startedAt + Math.floor((now - startedAt) / HOUR) * HOUR;
}

function killmails(systemId, pastSeconds, now, anchor) {
  return (ZKILL_LOSSES[systemId] || [])
    .filter((k) => now - (anchor - k.hoursAgo * HOUR) <= pastSeconds * 1000)
    .map((k) => {
      const destroyed = Math.round(k.totalValue * 0.7 * 100) / 100;
      return {
        killmail_id: k.id,
        killmail_time: new Date(Math.floor((anchor - k.hoursAgo * HOUR) / 1000) * 1000).toISOString().replace('.000Z', 'Z'),
        zkb: {
          locationID: 40000000 + (k.id % 1000),
          hash: strongEtag(String(k.id)).slice(1, 41),
          fittedValue: Math.round(k.totalValue * 0.4 * 100) / 100,
          droppedValue: Math.round((k.totalValue - destroyed) * 100) / 100,
          destroyedValue: destroyed,
          totalValue: k.totalValue,
          points: k.npc ? 1 : 10,
          npc: k.npc,
          solo: k.solo,
          awox: false,
          labels: [k.npc ? 'npc' : 'pvp', k.solo ? 'solo' : 'fleet'],
        },
      };
    });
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
  const body = Buffer.from(JSON.stringify(killmails(Number(m[1]), pastSeconds, now, anchorTime(ctx.fixtures.startedAt, now))));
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

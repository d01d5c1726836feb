// Plumbing shared by the simulated services: request reading, the request log,
// fault application and the final write to the socket.
import http from 'node:http';
import crypto from 'node:crypto';
import zlib from 'node:zlib';

import { HOSTILE_BODY_KINDS, sendHostileBody } from './hostile-bodies.mjs';

const MAX_BODY_BYTES = 64 * 1024;

// Request headers worth keeping in the log. Authorization is reduced to a
// yes/no flag; its value (a token) is never kept.
const LOGGED_HEADERS = [
  'if-none-match', 'user-agent', 'x-user-agent', 'x-compatibility-date',
  'accept-encoding', 'accept', 'origin', 'content-type',
];

export function strongEtag(body) {
  return '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 40) + '"';
}

// If-None-Match uses the weak comparison (RFC 9110 13.1.2), so W/"x" matches "x".
export function etagMatches(ifNoneMatch, etag) {
  if (typeof ifNoneMatch !== 'string' || !etag) return false;
  const bare = (t) => t.trim().replace(/^W\//, '');
  return ifNoneMatch.split(',').some((t) => t.trim() === '*' || bare(t) === bare(etag));
}

export function httpDate(ms) {
  return new Date(ms).toUTCString();
}

export function jsonReply(status, data, headers = {}) {
  return {
    status,
    headers: { 'Content-Type': 'application/json; charset=utf-8', ...headers },
    body: Buffer.from(JSON.stringify(data)),
  };
}

export function acceptsGzip(header) {
  if (typeof header !== 'string') return false;
  return header.split(',').some((part) => {
    const [coding, ...params] = part.trim().split(';').map((s) => s.trim());
    if (coding.toLowerCase() !== 'gzip' && coding !== '*') return false;
    const q = params.find((p) => p.toLowerCase().startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// A gzip header followed by bytes that do not inflate: any decoder must fail.
export function brokenGzip() {
  return Buffer.concat([
    Buffer.from([0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03]),
    Buffer.from('this is not a deflate stream, it only pretends to be one', 'latin1'),
  ]);
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(Object.assign(new Error('body too large'), { tooLarge: true }));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

// Delays end early when the simulator closes so no timer outlives it.
function sleep(ctx, ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      ctx.pendingDelays.delete(entry);
      resolve();
    }, ms);
    const entry = { timer, resolve };
    ctx.pendingDelays.add(entry);
  });
}

export function cancelDelays(ctx) {
  for (const { timer, resolve } of ctx.pendingDelays) {
    clearTimeout(timer);
    resolve();
  }
  ctx.pendingDelays.clear();
}

/**
 * Builds one service's HTTP server.
 * handler(request) → reply {status, headers, body: Buffer} (may be async), where
 * request = {method, path, query (URLSearchParams), target, headers, body: Buffer}.
 * hooks.faultReply(fault, status, request) → reply for status-type faults (service specific bodies).
 * hooks.hold(request) → {reply, label} to answer before faults and handler, or null.
 * hooks.logPath(request) → the text logged for the path (lets SSO hide its query).
 */
export function createService(ctx, service, handler, hooks = {}) {
  const server = http.createServer(async (req, res) => {
    // Origin-form targets only; "//host/x" must not be read as another authority.
    const url = new URL(String(req.url).replace(/^\/+/, '/'), 'http://sim.invalid');
    const request = {
      method: req.method,
      path: url.pathname,
      query: url.searchParams,
      target: url.pathname + url.search,
      headers: req.headers,
      body: Buffer.alloc(0),
      logInfo: {},
    };
    const entry = ctx.requestLog.start(service, request, LOGGED_HEADERS, hooks.logPath);
    res.on('close', () => ctx.requestLog.finish(entry, res.statusCode, request.logInfo));
    try {
      if (req.method === 'POST' || req.method === 'PUT') request.body = await readBody(req);
      else req.resume();
    } catch (err) {
      if (!res.headersSent && !res.destroyed) {
        send(res, jsonReply(err.tooLarge ? 413 : 400, { error: 'request body could not be read' }), req.method);
      }
      return;
    }

    // A service-wide state (ESI's spent error limit) answers before any fault.
    const held = hooks.hold?.(request);
    if (held) {
      entry.fault = held.label;
      send(res, held.reply, req.method);
      return;
    }
    const fault = ctx.faults.take(service, request);
    if (fault) {
      entry.fault = fault.kind;
      ctx.logger(`${service} fault ${fault.kind} on ${req.method} ${entry.path}`);
    }
    try {
      if (fault?.kind === 'delay') await sleep(ctx, fault.delayMs);
      if (res.destroyed) return;
      if (fault && HOSTILE_BODY_KINDS.includes(fault.kind)) {
        sendHostileBody(res, fault);
        return;
      }

      const early = fault && statusFaultReply(ctx, fault, request, hooks);
      let reply = early || (await handler(request));
      if (fault && !early) reply = applyBodyFault(fault, reply);

      if (fault?.kind === 'drop') {
        dropMidBody(res, reply);
        return;
      }
      send(res, reply, req.method);
    } catch (err) {
      ctx.logger(`${service} internal error: ${err && err.message}`);
      if (!res.headersSent && !res.destroyed) send(res, jsonReply(500, { error: 'Internal error' }), req.method);
      else res.destroy();
    }
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  });
  return server;
}

function statusFaultReply(ctx, fault, request, hooks) {
  const codes = {
    'error-limited': 420, 'error-limit-spent': 420, 'rate-limited': 429, 'server-error': fault.status || 503, status: fault.status,
  };
  const status = codes[fault.kind];
  if (!status) return null;
  const reply = hooks.faultReply ? hooks.faultReply(fault, status, request) : jsonReply(status, { error: 'Simulated failure' });
  if (status === 429) reply.headers['Retry-After'] = String(fault.retryAfter ?? 30);
  return reply;
}

function applyBodyFault(fault, reply) {
  const headers = { ...reply.headers };
  switch (fault.kind) {
    case 'not-modified':
      return { status: 304, headers: withoutBodyHeaders(headers), body: Buffer.alloc(0) };
    case 'error-limit-zero':
      headers['X-ESI-Error-Limit-Remain'] = '0';
      if (fault.resetSeconds) headers['X-ESI-Error-Limit-Reset'] = String(fault.resetSeconds);
      return { ...reply, headers };
    case 'headers': {
      const drop = new Set(fault.remove.map((n) => n.toLowerCase()));
      for (const name of Object.keys(headers)) if (drop.has(name.toLowerCase())) delete headers[name];
      for (const [name, value] of Object.entries(fault.set)) {
        for (const existing of Object.keys(headers)) if (existing.toLowerCase() === name.toLowerCase()) delete headers[existing];
        headers[name] = value;
      }
      return { ...reply, headers };
    }
    case 'body':
      delete headers['Content-Encoding'];
      return { ...reply, status: reply.status === 304 ? 200 : reply.status, headers, body: Buffer.from(fault.body, 'utf8') };
    case 'redirect':
      return { status: 302, headers: { Location: fault.location }, body: Buffer.alloc(0) };
    case 'bad-gzip':
      headers['Content-Encoding'] = 'gzip';
      return { ...reply, headers, body: brokenGzip() };
    default:
      return reply;
  }
}

function withoutBodyHeaders(headers) {
  const out = {};
  for (const [k, v] of Object.entries(headers)) {
    if (!/^content-(type|length|encoding)$/i.test(k)) out[k] = v;
  }
  return out;
}

function send(res, reply, method) {
  const body = reply.status === 304 || reply.status === 204 ? Buffer.alloc(0) : reply.body || Buffer.alloc(0);
  const headers = { Date: new Date().toUTCString(), ...reply.headers };
  if (reply.status !== 304 && reply.status !== 204) headers['Content-Length'] = String(body.length);
  res.writeHead(reply.status, headers);
  res.end(method === 'HEAD' ? undefined : body);
}

// Announces the whole length, sends half of it, then kills the connection.
function dropMidBody(res, reply) {
  const body = reply.body && reply.body.length > 1 ? reply.body : Buffer.from('{"partial":true,"padding":"xxxxxxxx"}');
  res.writeHead(reply.status === 304 ? 200 : reply.status, {
    ...reply.headers,
    'Content-Length': String(body.length),
  });
  res.write(body.subarray(0, Math.floor(body.length / 2)), () => {
    setTimeout(() => res.socket?.destroy(), 20);
  });
}

export function gzipIfAccepted(request, reply) {
  if (!acceptsGzip(request.headers['accept-encoding'])) return reply;
  return {
    ...reply,
    headers: { ...reply.headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' },
    body: zlib.gzipSync(reply.body),
  };
}

export function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    const onError = (err) => reject(err);
    server.once('error', onError);
    server.listen(port, host, () => {
      server.off('error', onError);
      resolve(server.address().port);
    });
  });
}

export function closeServer(server) {
  return new Promise((resolve) => {
    if (!server.listening) return resolve();
    server.close(() => resolve());
    server.closeAllConnections?.();
  });
}

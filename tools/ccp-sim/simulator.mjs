// Entry point for in-process use: starts the five simulated services and
// returns their base URLs and a close().
import { FaultTable } from './faults.mjs';
import { RequestLog } from './request-log.mjs';
import { createFixtures, ALL_SCOPES } from './fixtures.mjs';
import { createKeys, TokenStore } from './tokens.mjs';
import { createEsiServer } from './esi.mjs';
import { createSsoServer } from './sso.mjs';
import { createZkillServer } from './zkill.mjs';
import { createImageServer } from './images.mjs';
import { createControlServer } from './control.mjs';
import { cancelDelays, closeServer, listen } from './http-common.mjs';

export const DEFAULT_PORT_BASE = 18410;
export const PORT_OFFSETS = { esi: 0, sso: 1, zkill: 2, images: 3, control: 9 };
export const DEFAULT_CLIENT_ID = '0a1b2c3d4e5f60718293a4b5c6d7e8f9';
export const DEFAULT_REDIRECT_URI = 'http://localhost:8765/callback';

function defaultSettings(options) {
  return {
    nextPilot: 90000001,
    authorizeError: null,
    grantedScopes: null,
    expiresOffsetSeconds: options.expiresOffsetSeconds ?? 300,
    accessTokenLifetimeSeconds: options.accessTokenLifetimeSeconds ?? 1200,
    errorLimitRemain: 100,
    largeHangarRows: 120000,
  };
}

export function resolvePorts(options = {}) {
  const base = options.portBase ?? DEFAULT_PORT_BASE;
  const ports = {};
  for (const [name, offset] of Object.entries(PORT_OFFSETS)) {
    const explicit = options.ports?.[name];
    ports[name] = explicit ?? (base === 0 ? 0 : base + offset);
  }
  return ports;
}

/**
 * options: host ('127.0.0.1'), portBase (18410; 0 = ephemeral ports), ports {esi, sso, zkill, images, control},
 * clientId, redirectUri, expiresOffsetSeconds, accessTokenLifetimeSeconds, extraOrigins [..],
 * logger (function receiving one line; default silent).
 */
export async function startSimulator(options = {}) {
  const host = options.host ?? '127.0.0.1';
  const logger = typeof options.logger === 'function' ? options.logger : () => {};
  const ctx = {
    config: {
      clientId: options.clientId ?? DEFAULT_CLIENT_ID,
      redirectUri: options.redirectUri ?? DEFAULT_REDIRECT_URI,
      scopes: ALL_SCOPES,
      extraOrigins: options.extraOrigins ?? [],
    },
    settings: defaultSettings(options),
    fixtures: createFixtures(),
    keys: createKeys(),
    tokens: new TokenStore(),
    faults: new FaultTable(),
    requestLog: new RequestLog(logger),
    imageCache: new Map(),
    errorLimit: { spentUntil: 0 },
    pendingDelays: new Set(),
    urls: {},
    logger,
  };
  ctx.reset = () => {
    ctx.settings = defaultSettings(options);
    ctx.faults.clear();
    ctx.errorLimit.spentUntil = 0;
    ctx.requestLog.clear();
    ctx.tokens.clear();
  };

  const servers = {
    esi: createEsiServer(ctx),
    sso: createSsoServer(ctx),
    zkill: createZkillServer(ctx),
    images: createImageServer(ctx),
    control: createControlServer(ctx),
  };
  const ports = resolvePorts(options);
  const urlHost = host.includes(':') ? `[${host}]` : host;
  try {
    for (const [name, server] of Object.entries(servers)) {
      const port = await listen(server, ports[name], host);
      ctx.urls[name] = `http://${urlHost}:${port}`;
    }
  } catch (err) {
    await Promise.all(Object.values(servers).map(closeServer));
    throw err;
  }

  let closed = false;
  return {
    urls: { ...ctx.urls },
    context: ctx,
    async close() {
      if (closed) return;
      closed = true;
      cancelDelays(ctx);
      await Promise.all(Object.values(servers).map(closeServer));
    },
  };
}

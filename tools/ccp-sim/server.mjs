#!/usr/bin/env node
// Command line front end: starts the simulator, prints one JSON line with the
// service URLs, and runs until SIGINT/SIGTERM.
import { startSimulator, DEFAULT_PORT_BASE } from './simulator.mjs';

const USAGE = `usage: node tools/ccp-sim/server.mjs [options]
  --port-base N            ports N (ESI), N+1 (SSO), N+2 (zKillboard), N+3 (images), N+9 (control); default ${DEFAULT_PORT_BASE}
  --esi-port N  --sso-port N  --zkill-port N  --images-port N  --control-port N
  --host ADDR              listen address (default 127.0.0.1)
  --client-id ID           accepted SSO client ID
  --redirect-uri URI       accepted redirect URI (default http://localhost:8765/callback)
  --expires-offset S       seconds from now for ESI Expires (default 300)
  --token-lifetime S       access-token lifetime in seconds (default 1200)
  --allow-origin ORIGIN    extra CORS origin for the SSO endpoints (repeatable)
  --verbose                log requests to stderr
Environment: CCP_SIM_PORT_BASE, CCP_SIM_ESI_PORT, CCP_SIM_SSO_PORT, CCP_SIM_ZKILL_PORT, CCP_SIM_IMAGES_PORT,
CCP_SIM_CONTROL_PORT, CCP_SIM_HOST, CCP_SIM_CLIENT_ID, CCP_SIM_REDIRECT_URI, CCP_SIM_EXPIRES_OFFSET,
CCP_SIM_TOKEN_LIFETIME, CCP_SIM_VERBOSE=1. Flags win over the environment.`;

function fail(message) {
  process.stderr.write(`ccp-sim: ${message}\n`);
  process.exit(2);
}

function intOption(name, text, min, max) {
  if (text === undefined) return undefined;
  if (!/^-?\d+$/.test(String(text)) || Number(text) < min || Number(text) > max) fail(`${name} must be an integer from ${min} to ${max}`);
  return Number(text);
}

function parseArgs(argv, env) {
  const raw = {
    portBase: env.CCP_SIM_PORT_BASE,
    esi: env.CCP_SIM_ESI_PORT,
    sso: env.CCP_SIM_SSO_PORT,
    zkill: env.CCP_SIM_ZKILL_PORT,
    images: env.CCP_SIM_IMAGES_PORT,
    control: env.CCP_SIM_CONTROL_PORT,
    host: env.CCP_SIM_HOST,
    clientId: env.CCP_SIM_CLIENT_ID,
    redirectUri: env.CCP_SIM_REDIRECT_URI,
    expiresOffset: env.CCP_SIM_EXPIRES_OFFSET,
    tokenLifetime: env.CCP_SIM_TOKEN_LIFETIME,
    verbose: env.CCP_SIM_VERBOSE === '1',
    origins: [],
  };
  const flags = {
    '--port-base': 'portBase', '--esi-port': 'esi', '--sso-port': 'sso', '--zkill-port': 'zkill',
    '--images-port': 'images', '--control-port': 'control', '--host': 'host', '--client-id': 'clientId',
    '--redirect-uri': 'redirectUri', '--expires-offset': 'expiresOffset', '--token-lifetime': 'tokenLifetime',
  };
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    let value;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      value = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    if (arg === '--help' || arg === '-h') {
      process.stdout.write(USAGE + '\n');
      process.exit(0);
    }
    if (arg === '--verbose') {
      raw.verbose = true;
      continue;
    }
    const key = arg === '--allow-origin' ? 'origins' : flags[arg];
    if (!key) fail(`unknown option ${arg}\n${USAGE}`);
    if (value === undefined) {
      value = argv[++i];
      if (value === undefined) fail(`${arg} needs a value`);
    }
    if (key === 'origins') raw.origins.push(value);
    else raw[key] = value;
  }

  const options = {
    portBase: intOption('--port-base', raw.portBase, 0, 65526),
    ports: {},
    host: raw.host,
    clientId: raw.clientId,
    redirectUri: raw.redirectUri,
    expiresOffsetSeconds: intOption('--expires-offset', raw.expiresOffset, -86400, 86400),
    accessTokenLifetimeSeconds: intOption('--token-lifetime', raw.tokenLifetime, -3600, 86400),
    extraOrigins: raw.origins,
  };
  for (const name of ['esi', 'sso', 'zkill', 'images', 'control']) {
    const port = intOption(`--${name}-port`, raw[name], 0, 65535);
    if (port !== undefined) options.ports[name] = port;
  }
  if (options.clientId !== undefined && !/^[\x21-\x7e]{1,200}$/.test(options.clientId)) fail('--client-id must be printable ASCII');
  if (options.redirectUri !== undefined) {
    try {
      new URL(options.redirectUri);
    } catch {
      fail('--redirect-uri must be an absolute URL');
    }
  }
  for (const key of Object.keys(options)) if (options[key] === undefined) delete options[key];
  return { options, verbose: raw.verbose };
}

const { options, verbose } = parseArgs(process.argv.slice(2), process.env);
if (verbose) options.logger = (line) => process.stderr.write(`ccp-sim ${new Date().toISOString()} ${line}\n`);

let sim;
try {
  sim = await startSimulator(options);
} catch (err) {
  process.stderr.write(`ccp-sim: could not start: ${err.message}\n`);
  process.exit(1);
}
if (options.host && !/^(127\.\d+\.\d+\.\d+|::1|localhost)$/.test(options.host)) {
  process.stderr.write('ccp-sim: warning: listening beyond loopback; the control interface has no authentication\n');
}
process.stdout.write(JSON.stringify(sim.urls) + '\n');

let stopping = false;
const stop = async () => {
  if (stopping) return;
  stopping = true;
  await sim.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);

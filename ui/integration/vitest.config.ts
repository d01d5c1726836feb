// Integration suite: the UI data core against the real host commands
// (orvella-bridge) and the local CCP simulator. Run through
// scripts/run-integration-tests.sh; a plain `vitest run` does not pick it up.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The simulator's ports and client ID. The UI core reads its SSO address and
// client ID as build settings, so they are fixed here for the whole run.
const portBase = Number(process.env.ORVELLA_SIM_PORT_BASE ?? '18410');
if (!Number.isInteger(portBase) || portBase < 1024 || portBase > 65500) {
  throw new Error('ORVELLA_SIM_PORT_BASE must be a port number from 1024 to 65500.');
}
const clientId = process.env.ORVELLA_SIM_CLIENT_ID ?? '0a1b2c3d4e5f60718293a4b5c6d7e8f9';
const ssoBaseUrl = `http://127.0.0.1:${portBase + 1}`;

export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  define: {
    __ORVELLA_SSO_BASE_URL__: JSON.stringify(ssoBaseUrl),
    __ORVELLA_IMAGE_BASE_URL__: JSON.stringify(`http://127.0.0.1:${portBase + 3}`),
    __ORVELLA_SSO_CLIENT_ID__: JSON.stringify(clientId),
    __ORVELLA_ZKILL_BASE_URL__: JSON.stringify(`http://127.0.0.1:${portBase + 2}`),
  },
  test: {
    environment: 'node',
    include: ['integration/**/*.itest.ts'],
    setupFiles: ['integration/setup.ts'],
    env: { ORVELLA_SIM_PORT_BASE: String(portBase), ORVELLA_SIM_CLIENT_ID: clientId },
    // One simulator and one loopback return port (8765) at a time.
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});

/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { firstFontFormatOnly } from './vite/firstFontFormatOnly';

// Service addresses and the SSO client ID are build settings: the host's CMake
// build passes them in the environment, tests and the demo point them at the
// local simulator.
const setting = (name: string, fallback: string) => JSON.stringify(process.env[name] ?? fallback);

export default defineConfig({
  base: '/',
  plugins: [firstFontFormatOnly()],
  esbuild: { jsx: 'automatic' },
  define: {
    __ORVELLA_SSO_BASE_URL__: setting('ORVELLA_SSO_BASE_URL', 'https://login.eveonline.com'),
    __ORVELLA_IMAGE_BASE_URL__: setting('ORVELLA_IMAGE_BASE_URL', 'https://images.evetech.net'),
    __ORVELLA_SSO_CLIENT_ID__: setting('ORVELLA_SSO_CLIENT_ID', ''),
    __ORVELLA_ZKILL_BASE_URL__: setting('ORVELLA_ZKILL_BASE_URL', 'https://zkillboard.com'),
  },
  build: {
    outDir: process.env.ORVELLA_UI_OUT_DIR ?? 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
  test: {
    environment: 'node',
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**'],
  },
});

// The UI's own code in the app's page: builds an entry module (with its
// imports from ui/) into one script with the UI's Vite, for a test or a
// benchmark to inject with executeScript. The script sets window[name] to the
// entry's exports.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { simulatorUrls } from './ccp-simulator.mjs';

const uiDir = join(resolve(dirname(fileURLToPath(import.meta.url)), '..', '..'), 'ui');

export async function bundleForPage(entry, name) {
  const work = mkdtempSync(join(tmpdir(), 'orvella-page-bundle-'));
  try {
    const urls = simulatorUrls();
    const vite = await import(pathToFileURL(join(uiDir, 'node_modules', 'vite', 'dist', 'node', 'index.js')).href);
    await vite.build({
      configFile: false,
      root: uiDir,
      logLevel: 'warn',
      define: {
        __ORVELLA_SSO_BASE_URL__: JSON.stringify(urls.sso),
        __ORVELLA_IMAGE_BASE_URL__: JSON.stringify(urls.images),
        __ORVELLA_ZKILL_BASE_URL__: JSON.stringify(urls.zkill),
        __ORVELLA_SSO_CLIENT_ID__: JSON.stringify('0a1b2c3d4e5f60718293a4b5c6d7e8f9'),
      },
      build: {
        outDir: join(work, 'bundle'),
        emptyOutDir: true,
        minify: true,
        lib: { entry, formats: ['iife'], name, fileName: () => 'bundle.js' },
      },
    });
    return `${readFileSync(join(work, 'bundle', 'bundle.js'), 'utf8')}\nwindow.${name} = ${name};`;
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Runs `body` (an async function's text, given `page`, the bundle's exports,
// and `args`) in the page; resolves with its value or rejects with its error.
export function inPage(driver, name, body, args = {}) {
  return driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const page = window[${JSON.stringify(name)}];
    const args = arguments[0];
    (async () => { ${body} })().then((value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`,
  args).then((result) => {
    if (result.error) throw new Error(result.error);
    return result.value;
  });
}

// The UI's layers, checked on every build (`npm run lint`, part of the type check step):
//   static      imports nothing of ours but static;
//   core        never imports shell, app or workspaces;
//   shell       never imports workspaces or app;
//   a workspace imports only core, static, shell and itself, never another workspace;
//   only core/host talks to the host (invokeCommand, window.webkit); outside core nobody
//   imports core/host at all. Tests may stand in for the host; the integration harness
//   drives the whole UI core from outside.
// And no import circles anywhere.
import fs from 'node:fs';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import tseslint from 'typescript-eslint';

const workspaces = fs
  .readdirSync(new URL('./workspaces', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const OWN = ['./app', './core', './shell', './static', './workspaces'];

function layerZones({ hostStandIns }) {
  const zones = [
    { target: './static', from: OWN.filter((layer) => layer !== './static'), message: 'static imports nothing of ours but static.' },
    { target: './core', from: ['./shell', './app', './workspaces'], message: 'core never imports shell, app or workspaces.' },
    { target: './shell', from: ['./workspaces', './app'], message: 'shell never imports workspaces or app.' },
    ...workspaces.map((name) => ({
      target: `./workspaces/${name}`,
      from: './workspaces',
      except: [`./${name}`],
      message: 'A workspace never imports another workspace: shared pieces belong in shell, data in core.',
    })),
    { target: './workspaces', from: './app', message: 'A workspace never imports the app root.' },
  ];
  if (!hostStandIns) {
    zones.push(
      {
        target: ['./app', './shell', './workspaces', './static'],
        from: './core/host',
        message: 'Only core talks to the host: read data through core, open outside pages with core/outsideLinks.',
      },
      {
        target: ['./core/activity', './core/esi', './core/session', './core/storage', './core/*.ts'],
        from: './core/host/invokeCommand.ts',
        message: 'Only core/host calls host commands: use the typed wrappers in core/host/commands.',
      },
    );
  }
  return zones;
}

const webkitOutsideHost = {
  selector: "MemberExpression[property.name='webkit']",
  message: 'Only core/host talks to the host.',
};

export default [
  { ignores: ['node_modules/**', 'dist/**', 'static/data/**'] },
  {
    files: ['**/*.{ts,tsx,js}'],
    languageOptions: { parser: tseslint.parser, ecmaVersion: 'latest', sourceType: 'module' },
    plugins: { 'import-x': importX },
    settings: {
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.json'] })],
      // no-cycle reads the imported files too: they are TypeScript.
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/extensions': ['.ts', '.tsx', '.js'],
    },
    rules: {
      'import-x/no-cycle': ['error', { ignoreExternal: true }],
      'import-x/no-restricted-paths': ['error', { basePath: import.meta.dirname, zones: layerZones({ hostStandIns: false }) }],
      'no-restricted-syntax': ['error', webkitOutsideHost],
    },
  },
  {
    // Tests may install a stand-in host (fakeHost, setCommandTransport); the layers still hold.
    files: ['**/*.test.{ts,tsx}'],
    rules: {
      'import-x/no-restricted-paths': ['error', { basePath: import.meta.dirname, zones: layerZones({ hostStandIns: true }) }],
    },
  },
  {
    files: ['core/host/**'],
    rules: { 'no-restricted-syntax': 'off' },
  },
  {
    // The harness plays the host and the browser around the whole UI core.
    files: ['integration/**'],
    rules: { 'import-x/no-restricted-paths': 'off' },
  },
];

// Every ESI path the UI builds is a route of CCP's published document, under a
// version CCP publishes, with the parameters the document asks for. The paths
// are read from the UI's product sources (tests left out), so a new read
// cannot slip past the contract.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { operationOf, requestProblems } from './esiDocument.mjs';

const UI = fileURLToPath(new URL('../../../ui/', import.meta.url));
const SKIPPED_DIRECTORIES = new Set(['node_modules', 'dist', 'integration']);
const TEST_FILE = /\.(test|itest)\.tsx?$|TestKit|TestServer|fakeHost/;
// A string or template literal that starts like an ESI path: '/v5/…', `/v1/…${…}…`.
const ESI_LITERAL = /(['"`])(\/v\d+\/(?:(?!\1)[^\n])*)\1/g;

function sourceFiles(directory) {
  return fs.readdirSync(directory, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(directory, entry.name);
    if (entry.isDirectory()) return SKIPPED_DIRECTORIES.has(entry.name) ? [] : sourceFiles(full);
    return /\.tsx?$/.test(entry.name) && !TEST_FILE.test(entry.name) ? [full] : [];
  });
}

// The names route is the one ESI POST the UI makes; every other path is read.
const POSTED = new Set(['/characters/{character_id}/assets/names']);

function uiOperationOf(sample) {
  try {
    return operationOf(sample);
  } catch (error) {
    let posted;
    try {
      posted = operationOf(sample, 'post');
    } catch {
      throw error;
    }
    if (!POSTED.has(posted.route)) throw error;
    return posted;
  }
}

/** Every ESI path literal in the UI, with each `${…}` read as a sample value. */
function uiEsiPaths() {
  const found = [];
  for (const file of sourceFiles(UI)) {
    for (const [, , literal] of fs.readFileSync(file, 'utf8').matchAll(ESI_LITERAL)) {
      found.push({ file: path.relative(UI, file), literal, sample: literal.replace(/\$\{[^}]*\}/g, '1') });
    }
  }
  return found;
}

test('every ESI path the UI builds is a published route and version of CCP\'s document', () => {
  const paths = uiEsiPaths();
  assert.ok(paths.length >= 12, `found only ${paths.length} ESI paths in ui/: ${paths.map((p) => p.literal).join(', ')}`);
  for (const { file, literal, sample } of paths) {
    let op;
    assert.doesNotThrow(() => { op = uiOperationOf(sample); }, `${file}: ${literal}`);
    assert.deepEqual(requestProblems(op), [], `${file}: ${literal}`);
  }
  const routes = new Set(paths.map(({ sample }) => uiOperationOf(sample).route));
  for (const route of ['/characters/{character_id}/skills', '/corporations/{corporation_id}', '/universe/stations/{station_id}', '/markets/{region_id}/orders',
    '/markets/prices', '/universe/regions/{region_id}', '/characters/{character_id}/assets/names']) {
    assert.ok(routes.has(route), `the UI reads ${route}`);
  }
});

test('the scan finds a path CCP never published', () => {
  assert.throws(() => operationOf('/v4/corporations/1/'), /no version 4/);
  assert.throws(() => operationOf('/v3/universe/stations/1/'), /no version 3/);
  assert.throws(() => operationOf('/v1/universe/nothing/'), /not a route/);
});

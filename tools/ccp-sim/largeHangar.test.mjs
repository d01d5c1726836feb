// The generated large hangar: deterministic, whole, nested, real types, and
// sized by the simulator's `largeHangarRows` setting.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createFixtures } from './fixtures.mjs';
import { generateLargeHangar, LARGE_HANGAR_PILOT_ID } from './largeHangar.mjs';
import { startSimulator } from './simulator.mjs';

test('120,000 rows over 120 pages, the same every time, with every container and hull present', () => {
  const pages = generateLargeHangar();
  assert.equal(pages.length, 120);
  assert.ok(pages.every((page) => page.length === 1000));
  assert.deepEqual(generateLargeHangar(), pages);
  const rows = pages.flat();
  const ids = new Set(rows.map((row) => row.item_id));
  assert.equal(ids.size, rows.length, 'item IDs are unique');
  const byId = new Map(rows.map((row) => [row.item_id, row]));
  const parents = rows.filter((row) => row.location_type === 'item').map((row) => byId.get(row.location_id));
  assert.ok(parents.every(Boolean), 'every item inside another item has its parent in the hangar');
  // Containers inside containers: a depth of at least two.
  assert.ok(parents.some((parent) => parent.location_type === 'item'));
  const known = createFixtures().types;
  assert.deepEqual([...new Set(rows.map((row) => row.type_id))].filter((typeId) => !known.has(typeId)), []);
  assert.deepEqual(new Set(rows.map((row) => row.location_type)), new Set(['station', 'item', 'solar_system']));
});

test('any row count, split into pages of 1,000', () => {
  for (const [rowCount, pageCount, lastPage] of [[0, 1, 0], [1, 1, 1], [1000, 1, 1000], [1001, 2, 1], [50_000, 50, 1000]]) {
    const pages = generateLargeHangar({ rowCount });
    assert.equal(pages.length, pageCount, `${rowCount} rows`);
    assert.equal(pages.at(-1).length, lastPage, `${rowCount} rows`);
    assert.equal(pages.flat().length, rowCount);
  }
});

test('the simulator serves the size set in its settings, and a reset restores 120,000', async () => {
  const sim = await startSimulator({ portBase: 0 });
  const control = async (method, path, body) => {
    const res = await fetch(sim.urls.control + path, {
      method, headers: body ? { 'content-type': 'application/json' } : {}, body: body ? JSON.stringify(body) : undefined,
    });
    return res.json();
  };
  const summary = async () => (await control('GET', '/pilots')).pilots.find((pilot) => pilot.characterId === LARGE_HANGAR_PILOT_ID);
  try {
    assert.deepEqual(
      { ...(await summary()), skills: undefined, totalSp: undefined, queueLength: undefined },
      { characterId: LARGE_HANGAR_PILOT_ID, name: 'Orrin Kael', corporationId: 98000001, allianceId: 99000001,
        assetPages: 120, assetRows: 120_000, skills: undefined, totalSp: undefined, queueLength: undefined, fittings: 0, roles: [] },
    );
    await control('POST', '/settings', { largeHangarRows: 2500 });
    assert.deepEqual([(await summary()).assetPages, (await summary()).assetRows], [3, 2500]);
    assert.match((await control('POST', '/settings', { largeHangarRows: -1 })).error, /largeHangarRows/);
    await control('POST', '/reset');
    assert.equal((await summary()).assetRows, 120_000);
  } finally {
    await sim.close();
  }
});

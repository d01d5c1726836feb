// Aura Vesper's extra hulls sit where COMMAND and PLAN need them: a freighter
// and an Orca in known stations, one ship in a structure she does not list and
// one in a station nobody can name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createFixtures, isHull } from './fixtures.mjs';
import { UNKNOWN_STATION_ID, UNLISTED_STRUCTURE_ID } from './fixtures-command.mjs';

test('Aura owns a freighter, an Orca and two ships in places the simulator cannot name', () => {
  const fixtures = createFixtures(Date.parse('2026-12-01T12:00:00Z'));
  const rows = fixtures.pilots.get(90000001).assetPages.flat();
  const byId = new Map(rows.map((row) => [row.item_id, row]));
  assert.equal(byId.size, rows.length, 'item IDs are unique');
  const hull = (name) => {
    const found = rows.filter((row) => isHull(row.type_id, fixtures) && fixtures.types.get(row.type_id).name === name);
    assert.equal(found.length, 1, name);
    return found[0];
  };

  for (const name of ['Providence', 'Orca']) {
    const ship = hull(name);
    assert.equal(ship.location_type, 'station');
    assert.ok(fixtures.stations.has(ship.location_id), `${name} is in a known station`);
  }
  assert.equal(fixtures.types.get(hull('Providence').type_id).group_id, 513, 'a Freighter');
  assert.equal(fixtures.types.get(hull('Orca').type_id).group_id, 941, 'an Industrial Command Ship');

  const inStructure = hull('Sigil');
  assert.deepEqual([inStructure.location_type, inStructure.location_id], ['item', UNLISTED_STRUCTURE_ID]);
  assert.equal(byId.has(UNLISTED_STRUCTURE_ID), false);

  const unknownStation = hull('Retriever');
  assert.deepEqual([unknownStation.location_type, unknownStation.location_id], ['station', UNKNOWN_STATION_ID]);
  assert.equal(fixtures.stations.has(UNKNOWN_STATION_ID), false);
});

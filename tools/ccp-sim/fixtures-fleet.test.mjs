// The fourth fixture pilot holds what the ship workspaces need to show.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createFixtures, isHull, PILOT_IDS } from './fixtures.mjs';
import { FLEET_PILOT_ID, UNNAMED_TYPE_ID } from './fixtures-fleet.mjs';

test('Tamsin Rook owns a hauler first, a Vexor and a Brutix, Miner II everywhere, fits for other hulls only', () => {
  const fixtures = createFixtures(Date.parse('2026-12-01T12:00:00Z'));
  assert.ok(PILOT_IDS.includes(FLEET_PILOT_ID));
  const pilot = fixtures.pilots.get(FLEET_PILOT_ID);
  assert.equal(pilot.info.name, 'Tamsin Rook');
  const rows = pilot.assetPages.flat();
  const hulls = rows.filter((row) => isHull(row.type_id, fixtures)).map((row) => fixtures.types.get(row.type_id).name);
  assert.deepEqual(hulls, ['Badger', 'Vexor', 'Brutix']);
  assert.equal(fixtures.types.get(648).group_id, 28, 'the Badger is a Hauler');

  const byId = new Map(rows.map((row) => [row.item_id, row]));
  const miners = rows.filter((row) => row.type_id === 482);
  const where = miners.map((row) => `${row.location_flag}:${byId.get(row.location_id)?.type_id ?? 'station'}:${row.quantity}`);
  assert.deepEqual(where.sort(), ['Hangar:station:2', 'Hangar:station:3', 'HiSlot0:626:1', 'Locked:3465:4']);

  const owned = new Set(rows.map((row) => row.type_id));
  assert.ok(pilot.fittings.length > 0 && pilot.fittings.every((fit) => !owned.has(fit.ship_type_id)));
});

test('her item and fitting IDs are her own', () => {
  const fixtures = createFixtures();
  const idsOf = (pilot) => [...pilot.assetPages.flat().map((row) => `item:${row.item_id}`), ...pilot.fittings.map((fit) => `fit:${fit.fitting_id}`)];
  const others = new Set([...fixtures.pilots].filter(([id]) => id !== FLEET_PILOT_ID).flatMap(([, pilot]) => idsOf(pilot)));
  assert.deepEqual(idsOf(fixtures.pilots.get(FLEET_PILOT_ID)).filter((id) => others.has(id)), []);
});

test('her ten saved fits, corporation without ticker and a queue led by a finished skill', async () => {
  const now = Date.parse('2026-12-01T12:00:00Z');
  const fixtures = createFixtures(now);
  const pilot = fixtures.pilots.get(FLEET_PILOT_ID);
  assert.equal(pilot.fittings.length, 10);
  const flags = pilot.fittings.flatMap((fit) => fit.items.map((item) => item.flag));
  assert.ok(flags.some((flag) => flag.startsWith('SubSystemSlot')));
  assert.ok(flags.includes('Invalid'), 'a flag outside the slot ranks');

  // Every type she fits has a static name but one.
  const { default: typeNames } = await import('../../ui/static/data/typeNames.json', { with: { type: 'json' } });
  const named = new Set(typeNames.ids);
  const unnamed = pilot.fittings.flatMap((fit) => [fit.ship_type_id, ...fit.items.map((item) => item.type_id)]).filter((id) => !named.has(id));
  assert.deepEqual(unnamed, [UNNAMED_TYPE_ID]);

  const corporation = fixtures.corporations.get(pilot.info.corporation_id);
  assert.equal(corporation.name, 'Rook Freight Cooperative');
  assert.equal(corporation.ticker, 'RFCO');

  assert.ok(Date.parse(pilot.queue[0].finish_date) < now, 'the head of the queue has finished');
  assert.ok(Date.parse(pilot.queue[1].finish_date) > now);
});

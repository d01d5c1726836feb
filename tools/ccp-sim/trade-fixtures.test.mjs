// The trade fixtures over the wire: a type only ESI names, one it answers 404
// for, and the Dodixie orders MINING and MARKET price against.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSimulator } from './simulator.mjs';
import { ESI_ONLY_TYPE, UNKNOWN_TYPE_ID } from './fixtures-trade.mjs';

let sim;
before(async () => {
  sim = await startSimulator({ portBase: 0 });
});
after(() => sim.close());

const esi = (path) => fetch(sim.urls.esi + path);

test('ESI names the ESI-only type and answers 404 for the unknown one', async () => {
  const named = await esi(`/v3/universe/types/${ESI_ONLY_TYPE.type_id}/`);
  assert.equal(named.status, 200);
  assert.equal((await named.json()).name, 'Frontier Survey Cache');
  assert.equal((await esi(`/v3/universe/types/${UNKNOWN_TYPE_ID}/`)).status, 404);
});

test('Dodixie buys every resource MINING starts with, and nobody buys Megacyte', async () => {
  for (const typeId of [1230, 1228, 28627, 16264, 25268]) {
    const orders = await (await esi(`/v1/markets/10000032/orders/?order_type=buy&type_id=${typeId}`)).json();
    assert.ok(orders.length > 0, `buy orders for ${typeId}`);
  }
  // Every other resource a ship can mine has a buyer too; compressed forms have none.
  for (const typeId of [1224 /* Pyroxeres */, 16262 /* Clear Icicle */, 30375 /* Fullerite-C28 */]) {
    const orders = await (await esi(`/v1/markets/10000032/orders/?order_type=buy&type_id=${typeId}`)).json();
    assert.ok(orders.length > 0, `buy orders for ${typeId}`);
  }
  assert.deepEqual(await (await esi('/v1/markets/10000032/orders/?order_type=buy&type_id=28432')).json(), []);
  const megacyte = await (await esi('/v1/markets/10000032/orders/?order_type=all&type_id=40')).json();
  assert.ok(megacyte.length > 0);
  assert.ok(megacyte.every((order) => order.is_buy_order === false));
});

// Fixtures for MY STUFF, MARKET and MINING: two asset rows whose names the
// static type table cannot give (one ESI names, one ESI answers 404 for), and
// Dodixie orders for the ores, ice and gas that MINING prices plus an item
// with sell orders only.

import { readFileSync } from 'node:fs';

// Newer than the static table: only ESI knows its name.
export const ESI_ONLY_TYPE = { type_id: 98100, name: 'Frontier Survey Cache', group_id: 1194, category_id: 17, volume: 5 };
// Neither the static table nor ESI knows it.
export const UNKNOWN_TYPE_ID = 98199;

const DODIXIE_STATION = 60011866;
// The SDE's resource rows [kind, typeId, name, volume], as the app carries them.
const RESOURCE_ROWS = JSON.parse(readFileSync(new URL('../../ui/static/data/resources.json', import.meta.url), 'utf8'));

/** Adds the ESI-only type to the simulator's type table. */
export function addTradeTypes(types) {
  const { type_id, name, group_id, category_id, volume } = ESI_ONLY_TYPE;
  types.set(type_id, {
    capacity: 0, description: `${name}.`, group_id, mass: 1, name, packaged_volume: volume, portion_size: 1,
    published: true, radius: 1, type_id, volume, categoryId: category_id,
  });
}

/** Aura Vesper's pages with the two unnamed types in the Dodixie hangar, on the last page. */
export function withTradeAssets(pages) {
  const last = pages[pages.length - 1];
  const row = (item_id, type_id, quantity) => ({
    is_singleton: false, item_id, location_flag: 'Hangar', location_id: DODIXIE_STATION,
    location_type: 'station', quantity, type_id,
  });
  return [...pages.slice(0, -1), [...last, row(1040000000209, ESI_ONLY_TYPE.type_id, 2), row(1040000000210, UNKNOWN_TYPE_ID, 1)]];
}

/**
 * Dodixie (Sinq Laison) orders: buy orders for Veldspar, Scordite, Azure Ice,
 * Blue Ice and Amber Cytoserocin; Megacyte is offered but nobody buys it.
 * `add(regionId, stationId, systemId, typeId, isBuy, price, remain, range)`.
 */
export function addTradeOrders(add, dodixie) {
  add(...dodixie, 1230, true, 11.2, 5200000, 'station');
  add(...dodixie, 1230, true, 10.9, 2400000, 'solarsystem');
  add(...dodixie, 1230, false, 12.6, 3100000);
  add(...dodixie, 1228, true, 17.4, 2600000, 'station');
  add(...dodixie, 1228, false, 19.1, 900000);
  add(...dodixie, 28627, true, 402000, 1800, 'station');
  add(...dodixie, 28627, false, 431500, 620);
  add(...dodixie, 16264, true, 388000, 2400, 'station');
  add(...dodixie, 25268, true, 21500, 9000, 'station');
  add(...dodixie, 25268, false, 24990, 3100);
  add(...dodixie, 40, false, 912.5, 48000);
  add(...dodixie, 40, false, 948, 12500);
}

/**
 * A Dodixie buy order for every other resource a ship can mine (the SDE's
 * resource rows without the compressed forms), priced by volume, so that any
 * resource COMMAND offers has a buy side at the default hub.
 */
export function addResourceBuyOrders(add, dodixie) {
  const taken = new Set([1230, 1228, 28627, 16264, 25268]);
  for (const [, typeId, name, volume] of RESOURCE_ROWS) {
    if (taken.has(typeId) || /Compressed/.test(name)) continue;
    add(...dodixie, typeId, true, Math.max(5, Math.round(volume * 150 * 100) / 100), 100000, 'station');
  }
}

// ESI gives market orders 1,000 to a page.
export const PAGED_MARKET = {
  regionId: 10000002,
  // 2,600 orders on 3 pages: the best buy is on page 2, the cheapest sell on page 3.
  threePages: { typeId: 36, orders: 2600 },
  // 20,500 orders on 21 pages: more than a reader that stops at 20 pages sees;
  // the cheapest sell of all sits on page 21.
  pastTheCap: { typeId: 37, orders: 20500 },
};

/**
 * Jita orders for the two busy items above, sells and buys alternating; sell
 * prices fall along the list, buy prices peak in its middle.
 * `add(regionId, stationId, systemId, typeId, isBuy, price, remain, range)`.
 */
export function addPagedOrders(add, jita) {
  for (const { typeId, orders } of [PAGED_MARKET.threePages, PAGED_MARKET.pastTheCap]) {
    for (let i = 0; i < orders; i++) {
      const fromMiddle = Math.abs(i - orders / 2);
      if (i % 2 === 0) add(...jita, typeId, false, Math.round((90 - i * 0.003) * 100) / 100, 1000 + (i % 500));
      else add(...jita, typeId, true, Math.round((60 - fromMiddle * 0.002) * 100) / 100, 2000 + (i % 700), 'station');
    }
  }
}

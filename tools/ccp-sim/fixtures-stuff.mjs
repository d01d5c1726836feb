// Public and private data behind MY STUFF: CCP's estimated price of every
// type the simulator knows (/v1/markets/prices/), the regions its stations
// sit in (/v1/universe/regions/{id}/) and the names pilots gave their ships
// and containers (POST /v1/characters/{id}/assets/names/). CCP answers every
// asked item, "None" for one its owner never named.

// The regions of the fixture stations and systems, as CCP names them.
export const REGIONS = new Map([
  [10000002, 'The Forge'],
  [10000032, 'Sinq Laison'],
  [10000030, 'Heimatar'],
  [10000042, 'Metropolis'],
  [10000043, 'Domain'],
  [10000033, 'The Citadel'],
  [10000016, 'Lonetrek'],
]);

export function regionRecord(regionId) {
  const name = REGIONS.get(regionId);
  return name === undefined
    ? null
    : { constellations: [], description: `The ${name} region.`, name, region_id: regionId };
}

// A price for every known type but one, from its ID so it never changes: hulls
// cost millions, everything else a little. One type has only CCP's adjusted
// price, one none at all.
export const ADJUSTED_ONLY_TYPE = 262;
export const UNPRICED_TYPE = 44992;

export function marketPrices(types) {
  const prices = [];
  for (const [typeId, type] of types) {
    if (typeId === UNPRICED_TYPE) continue;
    const base = type.categoryId === 6 ? 2_000_000 + (typeId % 97) * 1_250_000 : 1 + (typeId % 89) * 3.75;
    const adjusted = Math.round(base * 0.96 * 100) / 100;
    prices.push(typeId === ADJUSTED_ONLY_TYPE
      ? { adjusted_price: adjusted, type_id: typeId }
      : { adjusted_price: adjusted, average_price: Math.round(base * 100) / 100, type_id: typeId });
  }
  return prices;
}

// Names the fixture pilots gave their items, by item ID.
export const GIVEN_NAMES = new Map([
  [1060000000001, "Rook's Cargo Mule"], // Tamsin's Badger
  [1060000000005, 'Miner Crystals, Spare'], // her secure container
  [1040000000001, 'Belt Rat Deterrent'], // Aura's Venture
  [1040000000103, 'Dodixie Overflow'], // Aura's station container
  [1040000000201, 'Mother Hen'], // Aura's Rorqual
]);

// Orrin Kael's hangar: every twelfth container and every seventh assembled
// hull carries a name of his.
export function largeHangarName(row) {
  if (!row.is_singleton) return null;
  if ((row.type_id === 17366 || row.type_id === 3465) && row.item_id % 12 === 0) return `Orrin's Stash ${row.item_id % 10000}`;
  if (row.item_id % 7 === 0 && row.type_id !== 17366 && row.type_id !== 3465) return `Kael ${row.item_id % 1000}`;
  return null;
}

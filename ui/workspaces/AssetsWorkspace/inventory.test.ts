import { describe, expect, it } from 'vitest';
import { assetTableFromRows, type EsiAssetRow } from '../../core/esi/assetTable';
import type { StationInfo } from '../../core/esi/stationNames';
import { getSystemById } from '../../static/systems';
import { pathWithin } from './assetPaths';
import { buildInventoryIndex, filterInventory, groupByPlace, type NameOf, type PlaceTextOf } from './inventoryIndex';
import { typesToLookUp } from './nameLookups';
import { moreButtonText } from './paging';
import { placeLabel } from '../../core/esi/placeLabels';

const JITA = 60003760;
const DODIXIE = 60011866;
const row = (item_id: number, type_id: number, location_id: unknown, location_type: unknown, location_flag: unknown, is_singleton: unknown, quantity: unknown = 1) =>
  ({ item_id, type_id, location_id, location_type, location_flag, is_singleton, quantity }) as unknown as EsiAssetRow;

const assets: EsiAssetRow[] = [
  row(1, 32880, JITA, 'station', 'Hangar', true),
  row(2, 34, JITA, 'station', 'Hangar', false, 1250000),
  row(3, 482, 1, 'item', 'HiSlot0', true),
  row(4, 17366, DODIXIE, 'station', 'Hangar', true),
  row(5, 33697, 4, 'item', 'Unlocked', true),
  row(6, 17476, 4, 'item', 'Unlocked', false),
  row(7, 99001, 30000142, 'solar_system', 'AutoFit', true),
  row(8, 35, 600118661, 'station', 'Hangar', false, 9),
  // Malformed rows the loader keeps: only type_id is promised.
  row(9, 36, undefined, undefined, undefined, undefined, 'many'),
  row(10, 37, 'x', 42, { flag: 1 }, 'yes', Number.NaN),
];
const names = new Map([[32880, 'Venture'], [34, 'Tritanium'], [482, 'Miner II'], [17366, 'Station Container'], [33697, 'Prospect'], [17476, 'Covetor'], [35, 'Pyerite']]);
const nameOf: NameOf = (id) => names.get(id);
const stations = new Map<number, StationInfo>([
  [JITA, { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', systemId: 30000142 }],
  [DODIXIE, { name: 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant', systemId: 99 }],
]);
const placeNames = { stations, stationsSettled: true, system: getSystemById, regionName: (id: number) => (id === 10000002 ? 'The Forge' : undefined) };
const table = assetTableFromRows(assets);
const index = buildInventoryIndex(table);
const labels = index.places.places.map((place) => placeLabel(place, placeNames));
const placeTextOf: PlaceTextOf = (slot) => labels[slot].searchText;
const rank = (slot: number) => [...labels].sort((a, b) => a.label.localeCompare(b.label)).indexOf(labels[slot]);

function search(query: string) {
  const result = filterInventory(index, query, nameOf, placeTextOf);
  return groupByPlace(index, result.matches, rank).map((group) => ({
    label: labels[group.slot].label,
    detail: labels[group.slot].detail,
    items: Array.from(group.rows, (at) => table.itemId(at)),
  }));
}

describe('inventory search and grouping', () => {
  const JITA_STATION = 'Jita IV - Moon 4 - Caldari Navy Assembly Plant';
  const DODIXIE_STATION = 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant';
  it.each([
    ['a station ID lists what sits in it and any record containing the digits', '60011866', [
      [DODIXIE_STATION, [4]],
      ['Station 600,118,661', [8]],
    ]],
    ['surrounding spaces are ignored', '  60011866  ', [
      [DODIXIE_STATION, [4]],
      ['Station 600,118,661', [8]],
    ]],
    ['item names match in any case', 'trit', [[JITA_STATION, [2]]]],
    ['a query across the name and the type ID', 'venture 32880', [[JITA_STATION, [1]]]],
    ['a fitted module under the station that holds its ship', 'miner ii 482', [[JITA_STATION, [3]]]],
    ['a query across the type ID and the direct location', '482 1 item hislot0', [[JITA_STATION, [3]]]],
    ['a query across name, type ID and location', 'tritanium 34 60003760 station', [[JITA_STATION, [2]]]],
    ['an unnamed type across its ID and the location', '99001 30000142', [['Jita', [7]]]],
    ['flags match', 'unlocked', [[DODIXIE_STATION, [5, 6]]]],
    ['a station by the players\' short name', 'jita 4-4', [[JITA_STATION, [1, 2, 3]]]],
    ['a place by its name', 'DODIXIE', [[DODIXIE_STATION, [4, 5, 6]]]],
    ['a region names the places in it', 'the forge', [[JITA_STATION, [1, 2, 3]], ['Jita', [7]]]],
    ['no match', 'zzzz', []],
    ['malformed rows are searchable by what they have', 'unknown', [['Unresolved location', [9, 10]]]],
  ])('%s', (_case, query, expected) => {
    expect(search(query as string).map((group) => [group.label, group.items])).toEqual(expected);
  });

  it('groups by root place, most records first, then label, and names every kind of place', () => {
    expect(search('').map((group) => [group.label, group.detail, group.items.length])).toEqual([
      [DODIXIE_STATION, 'CCP ESI station', 3],
      [JITA_STATION, 'Jita · The Forge · CCP ESI station', 3],
      ['Unresolved location', 'The asset list gives these items no location ORVELLA can name.', 2],
      ['Jita', 'The Forge · 0.9 security · in space', 1],
      ['Station 600,118,661', "Unresolved location · ORVELLA could not read this station's name from CCP ESI; it asks again on your next visit.", 1],
    ]);
  });

  it('shows the path from the place down to each row', () => {
    const given = new Map([[1, 'Ore Hauler One']]);
    expect([2, 4, 0].map((at) => pathWithin(table, index.places, at, nameOf, given))).toEqual([
      'Ore Hauler One › HiSlot0',
      'Station Container › Unlocked',
      'Hangar',
    ]);
  });

  it('reads malformed rows without throwing', () => {
    expect([table.typeId(9), table.quantity(9), table.locationType(9), table.locationId(9), table.locationFlag(9), table.isSingleton(9)])
      .toEqual([37, null, '', null, '', false]);
  });

  it('narrows from the previous matches while the query grows, and starts over when names change', () => {
    const first = filterInventory(index, 'st', nameOf, placeTextOf);
    const narrower = filterInventory(index, 'sta', nameOf, placeTextOf, first);
    expect([...narrower.matches!]).toEqual([...filterInventory(index, 'sta', nameOf, placeTextOf).matches!]);
    const renamed: NameOf = (id) => (id === 99001 ? 'Starbase Thing' : nameOf(id));
    expect([...filterInventory(index, 'starbase', renamed, placeTextOf, narrower).matches!]).toEqual([6]);
  });
});

describe('paging', () => {
  it('names what the more-button adds and what remains', () => {
    expect(moreButtonText(35)).toBe('SHOW 25 MORE · 35 REMAINING');
  });
});

describe('names to look up', () => {
  it('skips named, invalid and already-asked types and keeps at most ten', () => {
    const ids = [34, 99001, 99001, 0, -1, 99002, ...Array.from({ length: 20 }, (_, i) => 99100 + i)];
    const wanted = typesToLookUp(ids, (id) => id === 34, new Set([99002]));
    expect(wanted).toEqual([99001, ...Array.from({ length: 9 }, (_, i) => 99100 + i)]);
  });
});

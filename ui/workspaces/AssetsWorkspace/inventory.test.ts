import { describe, expect, it } from 'vitest';
import type { EsiAssetRow } from '../../core/esi/characterSync';
import type { StationInfo } from '../../core/esi/stationNames';
import { buildInventoryIndex, filterInventory, inventoryRowAt, type NameOf } from './inventoryIndex';
import { groupByLocation, labelRanks, locationLabel, sortedGroups, UNRESOLVED_DETAIL } from './locationGroups';
import { typesToLookUp } from './nameLookups';
import { moreButtonText } from './paging';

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
const systemName = (id: number) => (id === 30000142 ? 'Jita' : undefined);
const labelOf = (key: string) => locationLabel(key, stations, systemName);

function search(query: string) {
  const index = buildInventoryIndex(assets);
  const result = filterInventory(index, query, nameOf);
  const matches = result.matches ?? index.keys.map((_, i) => i);
  return groupByLocation(matches, (i) => index.keys[i], labelOf).map((group) => ({
    label: group.label,
    detail: group.detail,
    items: group.entries.map((i) => inventoryRowAt(index, i).itemId),
  }));
}

describe('inventory search and grouping', () => {
  it.each([
    ['a station ID lists what sits in it and any record containing the digits', '60011866', [
      ['Dodixie IX - Moon 20 - Federation Navy Assembly Plant', [4]],
      ['STATION #600118661', [8]],
    ]],
    ['surrounding spaces are ignored', '  60011866  ', [
      ['Dodixie IX - Moon 20 - Federation Navy Assembly Plant', [4]],
      ['STATION #600118661', [8]],
    ]],
    ['item names match in any case', 'trit', [['Jita IV - Moon 4 - Caldari Navy Assembly Plant', [2]]]],
    ['a query across the name and the type ID', 'venture 32880', [['Jita IV - Moon 4 - Caldari Navy Assembly Plant', [1]]]],
    ['a query across a name with blanks and the type ID', 'miner ii 482', [['ITEM #1', [3]]]],
    ['a query across the type ID and the location', '482 1 item hislot0', [['ITEM #1', [3]]]],
    ['a query across name, type ID and location', 'tritanium 34 60003760 station', [['Jita IV - Moon 4 - Caldari Navy Assembly Plant', [2]]]],
    ['an unnamed type across its ID and the location', '99001 30000142', [['SOLAR_SYSTEM #30000142', [7]]]],
    ['flags match', 'unlocked', [['ITEM #4', [5, 6]]]],
    ['no match', 'zzzz', []],
    ['malformed rows are searchable by what they have', 'unknown', [['UNKNOWN #unknown', [9, 10]]]],
  ])('%s', (_case, query, expected) => {
    expect(search(query as string).map((group) => [group.label, group.items])).toEqual(expected);
  });

  it('sorts by entries, then label in locale order, and labels every kind of location', () => {
    const groups = search('');
    expect(groups.map((group) => [group.label, group.detail, group.items.length])).toEqual([
      ['ITEM #4', UNRESOLVED_DETAIL, 2],
      ['Jita IV - Moon 4 - Caldari Navy Assembly Plant', 'Jita · CCP ESI station', 2],
      ['UNKNOWN #unknown', UNRESOLVED_DETAIL, 2],
      ['Dodixie IX - Moon 20 - Federation Navy Assembly Plant', 'CCP ESI station', 1],
      ['ITEM #1', UNRESOLVED_DETAIL, 1],
      ['SOLAR_SYSTEM #30000142', UNRESOLVED_DETAIL, 1],
      ['STATION #600118661', UNRESOLVED_DETAIL, 1],
    ]);
  });

  it('orders the whole inventory from the index and by label ranks exactly as by labels', () => {
    const index = buildInventoryIndex(assets);
    const byLabels = groupByLocation(index.keys.map((_, i) => i), (i) => index.keys[i], labelOf);
    const ranks = labelRanks(index.byLocation.keys(), labelOf);
    expect(sortedGroups(index.byLocation, labelOf, ranks)).toEqual(byLabels);
    expect(sortedGroups(index.byLocation, labelOf)).toEqual(byLabels);
    expect(groupByLocation(index.keys.map((_, i) => i), (i) => index.keys[i], labelOf, ranks)).toEqual(byLabels);
  });

  it('reads malformed rows without throwing', () => {
    const index = buildInventoryIndex(assets);
    expect(inventoryRowAt(index, 9)).toMatchObject({ typeId: 37, quantity: null, locationType: 'unknown', locationId: 'unknown', locationFlag: '', singleton: false });
  });

  it('narrows from the previous matches while the query grows, and starts over when names change', () => {
    const index = buildInventoryIndex(assets);
    const first = filterInventory(index, 'st', nameOf);
    const narrower = filterInventory(index, 'sta', nameOf, first);
    expect(narrower.matches).toEqual(filterInventory(index, 'sta', nameOf).matches);
    const renamed: NameOf = (id) => (id === 99001 ? 'Starbase Thing' : nameOf(id));
    expect(filterInventory(index, 'starbase', renamed, narrower).matches).toEqual([6]);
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

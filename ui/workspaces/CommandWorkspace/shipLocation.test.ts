import { describe, expect, it } from 'vitest';
import type { EsiAssetRow } from '../../core/esi/characterSync';
import type { StationInfo } from '../../core/esi/stationNames';
import { assetTableFromRows } from '../../core/esi/assetTable';
import { resolveShipLocation } from './shipLocation';

const row = (item_id: number, location_id: number, location_type: string): EsiAssetRow => ({
  item_id,
  type_id: 32880,
  quantity: 1,
  location_id,
  location_type,
  location_flag: 'Hangar',
  is_singleton: true,
});

const JITA_STATION = 60003760;
const stations = new Map<number, StationInfo>([
  [JITA_STATION, { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', systemId: 30000142 }],
  [60099999, { name: 'Lost Outpost', systemId: null }],
]);

describe('resolveShipLocation', () => {
  const assets = [
    row(1, JITA_STATION, 'station'), // container in a station
    row(2, 1, 'item'), // ship inside that container
    row(3, 30002659, 'solar_system'), // carrier in space (Dodixie)
    row(4, 3, 'item'), // ship in the carrier's bay
    row(5, 1_035_000_000_001, 'item'), // inside a structure outside the assets
    row(6, 7, 'item'),
    row(7, 6, 'item'), // 6 and 7 hold each other
    row(8, 5, 'other'),
    row(9, 60099999, 'station'), // a station with no known system
    row(10, 60011111, 'station'), // a station the resolver did not name
  ];
  const table = assetTableFromRows(assets);
  it.each([
    ['a container in a station', 2, 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', 'Jita'],
    ['a ship in a ship in space', 4, 'Dodixie', 'Dodixie'],
    ['an unknown structure', 5, 'Unresolved item #1035000000001', undefined],
    ['a cycle', 6, 'Unresolved item #6', undefined],
    ['an "other" location', 8, 'Unresolved other #5', undefined],
    ['a station without a system', 9, 'Lost Outpost', undefined],
    ['an unnamed station', 10, 'Unresolved station #60011111', undefined],
  ])('resolves %s', (_case, itemId, displayName, stagingSystem) => {
    const location = resolveShipLocation(itemId, table, stations);
    expect(location).toEqual(stagingSystem ? { displayName, stagingSystem } : { displayName });
  });
});

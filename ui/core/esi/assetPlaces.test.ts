import { describe, expect, it } from 'vitest';
import { assetPlacesOf, holdersOf } from './assetPlaces';
import { assetTableFromRows } from './assetTable';

const JITA_STATION = 60003760;
const JITA = 30000142;
const STRUCTURE = 1_035_466_617_946;
const asset = (item_id: number, location_id: number, location_type: string, location_flag = 'Hangar', type_id = 34) => ({
  item_id, type_id, location_id, location_type, location_flag, is_singleton: true, quantity: 1,
});

// A small hangar with every kind of place an item can end up in.
const rows = [
  asset(1, JITA_STATION, 'station'), // 0: a Badger in a station
  asset(2, 1, 'item', 'Cargo'), // 1: a container in the Badger's cargo
  asset(3, 2, 'item', 'Locked'), // 2: ore in that container
  asset(4, JITA, 'solar_system', 'AutoFit'), // 3: a Rorqual in space
  asset(5, 4, 'item', 'ShipHangar'), // 4: a ship in the Rorqual
  asset(6, STRUCTURE, 'item', 'Hangar'), // 5: a ship in a structure the list does not hold
  asset(7, 6, 'item', 'Cargo'), // 6: a container in that ship
  asset(8, 7, 'item', 'Unlocked'), // 7: ore in the container in the ship in the structure
  asset(9, 1_022_734_985_679, 'other', 'Hangar'), // 8: an "other" location
  asset(10, 11, 'item', 'Cargo'), // 9: 10 and 11 hold each other
  asset(11, 10, 'item', 'Cargo'), // 10
  asset(12, 1_099_000_000_000, 'item', 'Locked'), // 11: held by a container not in the list
  asset(13, 42, 'planet'), // 12: a location ORVELLA cannot place
  asset(1_030_000_000_001, JITA, 'solar_system', 'AutoFit', 35825), // 13: the pilot's own structure in space
  asset(15, 1_030_000_000_001, 'item', 'StructureFuel'), // 14: fuel in it: the structure's system is known
];

describe('root places', () => {
  const table = assetTableFromRows(rows);
  const places = assetPlacesOf(table);
  const placeOfRow = (row: number) => places.places[places.placeOf[row]];
  it.each([
    ['a ship in a station', 0, { kind: 'station', id: JITA_STATION }, []],
    ['a container in a ship in a station', 2, { kind: 'station', id: JITA_STATION }, [0, 1]],
    ['a ship in space', 3, { kind: 'solar_system', id: JITA }, []],
    ['a ship in a ship in space', 4, { kind: 'solar_system', id: JITA }, [3]],
    ['a ship in a structure', 5, { kind: 'structure', id: STRUCTURE, systemId: null }, []],
    ['a container in a ship in a structure', 7, { kind: 'structure', id: STRUCTURE, systemId: null }, [5, 6]],
    ['an "other" location', 8, { kind: 'structure', id: 1_022_734_985_679 }, []],
    ['a loop', 9, { kind: 'unresolved', reason: 'loop' }, [10]],
    ['the other side of the loop', 10, { kind: 'unresolved', reason: 'loop' }, [9]],
    ['an orphan', 11, { kind: 'unresolved', reason: 'holder-missing', id: 1_099_000_000_000 }, []],
    ['an unknown location type', 12, { kind: 'unresolved', reason: 'unknown-location', locationType: 'planet', id: 42 }, []],
    ['a structure the list holds in space', 14, { kind: 'structure', id: 1_030_000_000_001, systemId: JITA }, []],
  ])('%s', (_case, row, place, holders) => {
    expect(placeOfRow(row)).toMatchObject(place);
    expect(holdersOf(places, row)).toEqual(holders);
  });

  it('gives one place per station, structure or system and keys them apart', () => {
    expect(places.places.map((place) => place.key)).toEqual([
      `station:${JITA_STATION}`,
      `solar_system:${JITA}`,
      `structure:${STRUCTURE}`,
      'structure:1022734985679',
      'unresolved:loop::10',
      'unresolved:holder-missing::1099000000000',
      'unresolved:unknown-location:planet:42',
      `structure:1030000000001`,
    ]);
  });

  it('is worked out once per table', () => {
    expect(assetPlacesOf(table)).toBe(places);
  });
});

import { describe, expect, it } from 'vitest';
import type { AssetPlace } from '../../core/esi/assetPlaces';
import type { PlaceNames } from '../../core/esi/placeLabels';
import { getSystemById } from '../../static/systems';
import { shipOptionTexts, shortPlaceName } from './shipChoices';

const names: PlaceNames = {
  stations: new Map([[60003760, { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', systemId: 30000142 }]]),
  stationsSettled: true,
  system: getSystemById,
  regionName: () => undefined,
};
const place = (kind: AssetPlace['kind'], id: number | null, systemId: number | null = null): AssetPlace => ({
  key: `${kind}:${id}`, kind, id, systemId,
});

describe('PLAN ship choices', () => {
  it.each([
    [place('station', 60003760), 'Jita 4-4'],
    [place('station', 60011866), 'Station 60,011,866'],
    [place('solar_system', 30002659), 'Dodixie'],
    [place('structure', 1030000000001, 30000142), 'Structure 1,030,000,000,001 in Jita'],
  ])('names %j as %j', (where, text) => {
    expect(shortPlaceName(where, names)).toBe(text);
  });

  it('reads given name, hull and place, adding the item ID only where two ships read alike', () => {
    const ships = [
      { item_id: 1, name: 'Venture' },
      { item_id: 2, name: 'Venture' },
      { item_id: 3, name: 'Venture' },
      { item_id: 4, name: 'Covetor' },
      { item_id: 5, name: 'Venture' },
    ];
    const given = new Map([[1, 'Belt Rat Deterrent'], [5, 'Venture']]);
    const places = new Map([[1, 'Jita 4-4'], [2, 'Jita 4-4'], [3, 'Jita 4-4'], [5, 'Dodixie']]);
    const texts = shipOptionTexts(ships, (id) => given.get(id), (id) => places.get(id));
    expect([...texts.values()]).toEqual([
      'Belt Rat Deterrent (Venture) · Jita 4-4',
      'Venture · Jita 4-4 · #2',
      'Venture · Jita 4-4 · #3',
      'Covetor',
      'Venture · Dodixie',
    ]);
  });
});

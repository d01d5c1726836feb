import { describe, expect, it } from 'vitest';
import { classifyHullActivities, type HullActivityTag } from './hullActivities';
import { allShips, getShipByTypeId } from './ships';

const tags = (typeId: number) => classifyHullActivities(getShipByTypeId(typeId)!, 'en-US');
const codes = (list: HullActivityTag[]) => list.map((t) => t.activity);

describe('classifyHullActivities', () => {
  it.each([
    [32880, 'Venture', ['MINE']],
    [17480, 'Procurer', ['MINE']],
    [1944, 'Bestower', ['HAUL', 'TRADE']],
    [24692, 'Abaddon', ['PVE', 'PVP']],
    [607, 'Imicus', ['EXPLORE']],
    [605, 'Heron', ['EXPLORE']],
    [586, 'Probe', ['EXPLORE']],
    [28352, 'Rorqual', ['MINE']],
    [89240, 'Pioneer', ['MINE']],
    [29248, 'Magnate', ['EXPLORE']],
    [17843, 'Vexor Navy Issue', ['PVE', 'PVP']],
    [670, 'Capsule', []],
  ])('%i %s → %j', (typeId, name, expected) => {
    expect(getShipByTypeId(typeId)!.name).toBe(name);
    expect(codes(tags(typeId))).toEqual(expected);
  });

  it('gives the mining-guidance evidence for the known mining hulls and the group evidence otherwise', () => {
    expect(tags(32880)).toEqual([
      {
        activity: 'MINE',
        label: 'Mining-class hull',
        evidence: 'CCP mining guidance / Catalyst ship notes identify this as a mining hull.',
        limitation: 'Mining modules, yield, and resource suitability are not verified.',
      },
    ]);
    expect(tags(17480)[0].evidence).toBe('Mining Barge is an official CCP SDE hull group.');
  });

  it('writes the hauling evidence with grouped digits', () => {
    expect(tags(1944)).toEqual([
      {
        activity: 'HAUL',
        label: 'Hauling-class hull',
        evidence: 'Hauler · 4,800 m³ published capacity',
        limitation: 'Cargo, fittings, and travel safety are not verified.',
      },
      {
        activity: 'TRADE',
        label: 'Trade transport option',
        evidence: 'Hauler · 4,800 m³ published capacity',
        limitation: 'Market profitability and cargo are not verified.',
      },
    ]);
    const bestower = getShipByTypeId(1944)!;
    expect(classifyHullActivities(bestower, 'de-DE')[0].evidence).toBe('Hauler · 4.800 m³ published capacity');
    expect(classifyHullActivities({ ...bestower, capacity: null }, 'en-US')[0].evidence).toBe(
      'Hauler · unknown m³ published capacity',
    );
  });

  it('gives exploration and combat tags with their texts', () => {
    expect(tags(607)).toEqual([
      {
        activity: 'EXPLORE',
        label: 'Exploration-class hull',
        evidence: 'CCP EVE Academy identifies this hull as an exploration frigate.',
        limitation: 'Scanning modules and fit are not verified.',
      },
    ]);
    expect(tags(24692)).toEqual([
      {
        activity: 'PVE',
        label: 'Combat-class hull',
        evidence: 'Battleship is an official CCP SDE hull group.',
        limitation: 'Fit, site eligibility, and combat performance are not verified.',
      },
      {
        activity: 'PVP',
        label: 'Combat-class hull',
        evidence: 'Battleship is an official CCP SDE hull group.',
        limitation: 'Fit, role, and combat performance are not verified.',
      },
    ]);
    const covert = allShips().find((s) => s.groupName === 'Covert Ops')!;
    expect(classifyHullActivities(covert)[0].evidence).toBe('Covert Ops is an official CCP SDE hull group.');
  });

  it('combines independent rules and leaves untagged groups alone', () => {
    // A mining group that is also a hauling group does not exist, so build one.
    const odd = { typeId: 1, groupName: 'Hauler', capacity: 1234567 };
    expect(codes(classifyHullActivities(odd, 'en-US'))).toEqual(['HAUL', 'TRADE']);
    expect(codes(classifyHullActivities({ ...odd, typeId: 605 }, 'en-US'))).toEqual(['HAUL', 'TRADE', 'EXPLORE']);
    expect(codes(classifyHullActivities({ typeId: 32880, groupName: 'Battleship', capacity: 1 }))).toEqual(['MINE']);
    for (const group of ['Titan', 'Shuttle', 'Capsule']) {
      const hull = allShips().find((s) => s.groupName === group)!;
      expect(classifyHullActivities(hull)).toEqual([]);
    }
  });
});

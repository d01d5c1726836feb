import { assetTableFromRows } from '../../core/esi/assetTable';
import { describe, expect, it } from 'vitest';
import type { AssetSnapshot, EsiSkill, OwnedShip } from '../../core/esi/characterSync';
import type { StationInfo } from '../../core/esi/stationNames';
import { computeCandidates, PICKUP_UNAVAILABLE_REASON, type CandidateInput } from './operationCandidates';

const JITA_STATION = 60003760;
const DODIXIE_STATION = 60011866;
const stations = new Map<number, StationInfo>([
  [JITA_STATION, { name: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', systemId: 30000142 }],
  [DODIXIE_STATION, { name: 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant', systemId: 30002659 }],
]);

function ship(item_id: number, type_id: number, name: string, location_id = JITA_STATION, location_type = 'station'): OwnedShip {
  return { item_id, type_id, name, quantity: 1, location_id, location_type, location_flag: 'Hangar', is_singleton: true };
}

function snapshot(ships: OwnedShip[]): AssetSnapshot {
  return { table: assetTableFromRows(ships), ownedShips: ships, status: 'LIVE DATA', fetchedAt: '2026-12-15T17:00:00Z' };
}

const skill = (skill_id: number, active_skill_level: number): EsiSkill => ({ skill_id, active_skill_level });
const trained = [skill(32918, 1), skill(3330, 1), skill(20342, 1), skill(20526, 1)];

function run(ships: OwnedShip[], overrides: Partial<CandidateInput> = {}) {
  return computeCandidates({ assets: snapshot(ships), skills: trained, stations, start: '', filter: 'ALL', ...overrides });
}

describe('computeCandidates', () => {
  it.each([
    ['a Venture', 32880, ['MINE']],
    ['a Heron', 605, ['EXPLORE']],
    ['a Charon freighter', 20185, ['HAUL']],
    ['an Orca', 28606, []],
    ['a Porpoise', 42244, []],
    ['a Rorqual', 28352, []],
    ['a type that is no hull', 34, []],
  ])('offers %s as %j', (_case, typeId, activities) => {
    expect(run([ship(1, typeId, 'Ship')]).map((c) => c.activity)).toEqual(activities);
  });

  it('explains a Venture in Jita with its guidance evidence and pickup', () => {
    const [venture] = run([ship(7, 32880, 'Venture')], { start: 'perimeter' });
    expect(venture).toMatchObject({
      id: 'MINE:7',
      shipTypeId: 32880,
      location: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant',
      stagingSystem: 'Jita',
      hullReadiness: 'READY',
      missingSkills: [],
    });
    expect(venture.reasons).toEqual([
      'Owned by the active pilot · LIVE DATA / CCP ESI',
      'CCP mining guidance / Catalyst ship notes identify this as a mining hull.',
      'Your recorded skills meet the published hull requirements.',
      '1 pickup jump from your entered starting system.',
    ]);
    expect(venture.checklist[0]).toBe('Confirm a resource site and resource availability in game.');
  });

  it('names missing skills, an untrained one as level 0', () => {
    const [heron] = run([ship(1, 605, 'Heron')], { skills: [skill(3330, 0)] });
    expect(heron.hullReadiness).toBe('NOT READY');
    expect(heron.missingSkills).toEqual(['Caldari Frigate 1 (you have 0)']);
    expect(heron.reasons[2]).toBe('Training is needed before you can use this hull.');
    expect(run([ship(1, 605, 'Heron')], { skills: [] })[0].missingSkills).toEqual(['Caldari Frigate 1 (you have 0)']);
  });

  it('marks every hull UNAVAILABLE without skills and ranks it between READY and NOT READY', () => {
    const ships = [ship(1, 605, 'Heron'), ship(2, 32880, 'Venture')];
    expect(run(ships, { skills: undefined }).map((c) => [c.hullReadiness, c.missingSkills, c.reasons[2]])).toEqual([
      ['UNAVAILABLE', [], 'Character skills are unavailable.'],
      ['UNAVAILABLE', [], 'Character skills are unavailable.'],
    ]);
    const mixed = run(ships, { skills: [skill(32918, 1)] });
    expect(mixed.map((c) => c.hullReadiness)).toEqual(['READY', 'NOT READY']);
  });

  it('sorts by readiness, then pickup, then name, then item ID', () => {
    const ships = [
      ship(5, 32880, 'Beta'),
      ship(4, 32880, 'Alpha'),
      ship(3, 32880, 'Alpha'),
      ship(2, 32880, 'Far', DODIXIE_STATION),
      ship(1, 32880, 'Nowhere', 1_035_000_000_001, 'item'),
      ship(6, 605, 'Aardvark'), // not ready
    ];
    const result = run(ships, { start: 'Jita', skills: [skill(32918, 1)] });
    expect(result.map((c) => c.shipItemId)).toEqual([3, 4, 5, 2, 1, 6]);
    expect(result[4].reasons[3]).toBe(PICKUP_UNAVAILABLE_REASON);
    expect(result[4].location).toBe('Unresolved item #1035000000001');
    expect(result[0].reasons[3]).toBe('0 pickup jumps from your entered starting system.');
  });

  it('gives every candidate no pickup for an unmatched start', () => {
    const result = run([ship(1, 32880, 'Venture'), ship(2, 20185, 'Charon')], { start: 'Jit' });
    expect(result.every((c) => c.pickup === undefined && c.reasons[3] === PICKUP_UNAVAILABLE_REASON)).toBe(true);
  });

  it('filters by activity and gives nothing without a snapshot', () => {
    const ships = [ship(1, 32880, 'Venture'), ship(2, 20185, 'Charon'), ship(3, 605, 'Heron')];
    expect(run(ships, { filter: 'HAUL' }).map((c) => c.shipItemId)).toEqual([2]);
    expect(computeCandidates({ assets: undefined, skills: trained, stations, start: 'Jita', filter: 'ALL' })).toEqual([]);
  });
});

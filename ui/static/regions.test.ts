import { describe, expect, it } from 'vitest';
import { regionName } from './regions';
import { allSystems, findSystemByName } from './systems';

describe('region names', () => {
  it('name the region of every known-space system', () => {
    const unnamed = allSystems().filter((system) => !regionName(system.regionId));
    expect(unnamed.map((system) => system.name)).toEqual([]);
  });

  it.each([
    ['Jita', 'The Forge'],
    ['Amarr', 'Domain'],
    ['Brapelille', 'Sinq Laison'],
    ['Zarzakh', 'Yasna Zakh'],
    ['Manifest', 'Exordium'],
  ])('%s lies in %s', (system, region) => {
    expect(regionName(findSystemByName(system)!.regionId)).toBe(region);
  });

  it('knows no name for an ID no system carries', () => {
    expect(regionName(11000001)).toBeUndefined();
  });
});

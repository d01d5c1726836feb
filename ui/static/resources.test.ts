import { describe, expect, it } from 'vitest';
import { allResources, minableResources, resourceTypes } from './resources';
import { compareNames } from './nameOrder';

describe('resources table', () => {
  it('lists gas, then ice, then ore, each block sorted by name', () => {
    const kinds = resourceTypes.map((r) => r.kind);
    expect(kinds.filter((k) => k === 'GAS')).toHaveLength(28);
    expect(kinds.filter((k) => k === 'ICE')).toHaveLength(14);
    // Classic ore groups: base, II/III/IV/0-Grade, their Batch Compressed forms
    // and the ten odd-named variants.
    expect(kinds.filter((k) => k === 'ORE')).toHaveLength(139);
    expect(kinds.join(',')).toBe(['GAS', 'ICE', 'ORE'].flatMap((k) => kinds.filter((x) => x === k)).join(','));
    for (const kind of ['GAS', 'ICE', 'ORE']) {
      const block = resourceTypes.filter((r) => r.kind === kind);
      expect(block.every((r, i) => i === 0 || compareNames(block[i - 1].name, r.name) < 0)).toBe(true);
    }
    expect(allResources()).toBe(resourceTypes);
  });

  it.each([
    ['ore-28367', 'Batch Compressed Arkonor', 8.8, 'ORE'],
    ['ore-1230', 'Veldspar', 0.1, 'ORE'],
    ['ore-28626', 'Zuthrine', 40, 'ORE'],
    ['ore-28617', 'Banidine', 0.1, 'ORE'],
    ['gas-25268', 'Amber Cytoserocin', 10, 'GAS'],
    ['ice-16264', 'Blue Ice', 1000, 'ICE'],
  ])('row %s', (id, name, volume, kind) => {
    const row = resourceTypes.find((r) => r.id === id);
    expect(row).toEqual({ id, typeId: Number(id.split('-')[1]), name, volume, kind, provenance: 'STATIC DATA' });
  });

  it('keeps graded and the ten odd-named variants, and leaves out compressed forms and other ore groups', () => {
    const ore = new Set(resourceTypes.filter((r) => r.kind === 'ORE').map((r) => r.name));
    const oddNamed = ['Banidine', 'Augumene', 'Mercium', 'Lyavite', 'Pithix', 'Green Arisite', 'Oeryl', 'Geodite', 'Polygypsum', 'Zuthrine'];
    for (const name of ['Veldspar IV-Grade', 'Veldspar 0-Grade', 'Batch Compressed Veldspar IV-Grade', 'Mercoxit III-Grade', ...oddNamed]) {
      expect(ore.has(name)).toBe(true);
    }
    for (const name of ['Compressed Veldspar', 'Zeolites', 'Talassonite', 'Mordunium']) {
      expect(ore.has(name)).toBe(false);
    }
    expect(resourceTypes.some((r) => r.name.startsWith('Compressed '))).toBe(false);
  });

  it('offers for mining every row but the compressed forms', () => {
    const minable = minableResources();
    expect(minable.filter((r) => r.kind === 'ORE')).toHaveLength(76);
    expect(minable.filter((r) => r.kind !== 'ORE')).toEqual(resourceTypes.filter((r) => r.kind !== 'ORE'));
    expect(minable.some((r) => r.name.includes('Compressed'))).toBe(false);
    expect(minable.map((r) => r.name)).toEqual(expect.arrayContaining(['Veldspar', 'Veldspar IV-Grade', 'Mercoxit', 'Zuthrine']));
  });
});

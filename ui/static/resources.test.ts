import { describe, expect, it } from 'vitest';
import { allResources, resourceTypes } from './resources';
import { compareNames } from './nameOrder';

describe('resources table', () => {
  it('lists gas, then ice, then ore, each block sorted by name', () => {
    const kinds = resourceTypes.map((r) => r.kind);
    expect(kinds.filter((k) => k === 'GAS')).toHaveLength(28);
    expect(kinds.filter((k) => k === 'ICE')).toHaveLength(14);
    // Classic ore groups: base, II/III/IV/0-Grade and their Batch Compressed forms.
    expect(kinds.filter((k) => k === 'ORE')).toHaveLength(129);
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
    ['gas-25268', 'Amber Cytoserocin', 10, 'GAS'],
    ['ice-16264', 'Blue Ice', 1000, 'ICE'],
  ])('row %s', (id, name, volume, kind) => {
    const row = resourceTypes.find((r) => r.id === id);
    expect(row).toEqual({ id, typeId: Number(id.split('-')[1]), name, volume, kind, provenance: 'STATIC DATA' });
  });

  it('keeps graded variants and leaves out compressed forms and odd-named variants', () => {
    const ore = new Set(resourceTypes.filter((r) => r.kind === 'ORE').map((r) => r.name));
    for (const name of ['Veldspar IV-Grade', 'Veldspar 0-Grade', 'Batch Compressed Veldspar IV-Grade', 'Mercoxit III-Grade']) {
      expect(ore.has(name)).toBe(true);
    }
    for (const name of ['Compressed Veldspar', 'Banidine', 'Zeolites', 'Talassonite', 'Mordunium']) {
      expect(ore.has(name)).toBe(false);
    }
    expect(resourceTypes.some((r) => r.name.startsWith('Compressed '))).toBe(false);
  });
});

import { describe, expect, it } from 'vitest';
import { loadTypeNames, searchTypeNames, typeName } from './types';
import { skillName } from './skills';
import { allShips } from './ships';
import { resourceTypes } from './resources';
import { compareNames } from './nameOrder';
import skillsData from './data/skills.json';

describe('skill names', () => {
  it('cover 511 skills in ascending id order', () => {
    expect(skillsData).toHaveLength(511);
    expect(skillsData[0][0]).toBe(2403);
    expect(skillsData.at(-1)![0]).toBe(93983);
    expect(skillsData.every((row, i) => i === 0 || skillsData[i - 1][0] < row[0])).toBe(true);
  });

  it.each([
    [3300, 'Gunnery'],
    [3327, 'Spaceship Command'],
    [32918, 'Mining Frigate'],
    [34, undefined],
    [-1, undefined],
  ])('skillName(%i) → %s', (id, name) => {
    expect(skillName(id)).toBe(name);
  });
});

describe('type names', () => {
  it('load once and cover every ship, resource and skill', async () => {
    const table = await loadTypeNames();
    expect(await loadTypeNames()).toBe(table);
    expect(table.size).toBe(25633);
    for (const ship of allShips()) expect(table.typeName(ship.typeId)).toBe(ship.name);
    for (const resource of resourceTypes) expect(table.typeName(resource.typeId)).toBe(resource.name);
    for (const [id, name] of skillsData) expect(table.typeName(id)).toBe(name);
  });

  it.each([
    [18, 'Plagioclase'],
    [34, 'Tritanium'],
    [3958, 'GDN-9 "Nightstalker" Combat Goggles'],
    [17, undefined],
    [0, undefined],
  ])('typeName(%i) → %j', async (id, name) => {
    expect(await typeName(id)).toBe(name);
  });

  it('keeps names that occur more than once', async () => {
    const { ids, names } = (await import('./data/typeNames.json')).default;
    expect(ids[0]).toBe(18);
    expect(ids.every((id, i) => i === 0 || ids[i - 1] < id)).toBe(true);
    const counts = new Map<string, number>();
    for (const name of names) counts.set(name, (counts.get(name) ?? 0) + 1);
    expect([...counts.values()].filter((c) => c > 1)).toHaveLength(12);
  });
});

describe('searchTypeNames', () => {
  it('finds names containing the text, at most eight by default', async () => {
    const found = await searchTypeNames('  TRIT ');
    expect(found).toHaveLength(8);
    expect(found.map((m) => m.name)).toContain('Tritanium');
    expect(found.every((m) => m.name.toLowerCase().includes('trit'))).toBe(true);
  });

  it.each([
    ['Veldspar', 1230],
    ['veldspar', 1230],
    ['PLEX', 44992],
    ['plex', 44992],
  ])('lists the exact name %j first', async (text, typeId) => {
    expect((await searchTypeNames(text))[0].typeId).toBe(typeId);
  });

  it('returns the same as ranking every match (exact, starts with, contains; then by name) and cutting', async () => {
    const { ids, names } = (await import('./data/typeNames.json')).default;
    const rank = (name: string, text: string) => (name === text ? 0 : name.startsWith(text) ? 1 : 2);
    for (const [text, limit] of [['ar', 8], ['blueprint', 25], ['tritanium', 3], ['skin', 50], ['veldspar', 8]] as const) {
      const all = ids
        .map((typeId, i) => ({ typeId, name: names[i] }))
        .filter((m) => m.name.toLowerCase().includes(text))
        .sort(
          (a, b) =>
            rank(a.name.toLowerCase(), text) - rank(b.name.toLowerCase(), text) ||
            compareNames(a.name, b.name) ||
            a.typeId - b.typeId,
        );
      expect(await searchTypeNames(text, limit)).toEqual(all.slice(0, limit));
    }
  });

  it('finds a type by its exact name in any case, the lowest ID when names repeat', async () => {
    const table = await loadTypeNames();
    expect(table.typeIdByName(' veldSPAR ')).toBe(1230);
    expect(table.typeIdByName('Veld')).toBeUndefined();
    const { ids, names } = (await import('./data/typeNames.json')).default;
    const spiked = ids.filter((_, i) => names[i].toLowerCase() === 'spiked quafe');
    expect(spiked.length).toBe(2);
    expect(table.typeIdByName('Spiked Quafe')).toBe(Math.min(...spiked));
  });

  it.each(['', ' ', 't', ' t '])('gives nothing for fewer than two characters (%j)', async (text) => {
    expect(await searchTypeNames(text)).toEqual([]);
  });

  it('gives nothing for no match or a limit of 0', async () => {
    expect(await searchTypeNames('qqqzzz')).toEqual([]);
    expect(await searchTypeNames('trit', 0)).toEqual([]);
  });
});

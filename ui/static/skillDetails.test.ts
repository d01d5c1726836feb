import { describe, expect, it } from 'vitest';
import { allShips } from './ships';
import { loadModuleCatalog } from './sdeFittings';
import { allSkillDetails, skillDetails } from './skillDetails';
import { skillName } from './skills';

describe('skill details', () => {
  it('give every skill a requirement names a rank and both attributes', async () => {
    const required = new Set<number>();
    for (const ship of allShips()) for (const r of ship.requirements) required.add(r.skillTypeId);
    for (const module of await loadModuleCatalog()) for (const r of module.requirements) required.add(r.skillTypeId);
    for (const skill of allSkillDetails()) for (const r of skill.prerequisites) required.add(r.skillTypeId);
    const incomplete = [...required].filter((id) => {
      const details = skillDetails(id);
      return !details || details.rank === undefined || !details.primary || !details.secondary;
    });
    expect(required.size).toBeGreaterThan(300);
    expect(incomplete.map((id) => `${id} ${skillName(id)}`)).toEqual([]);
  });

  it.each([
    // id, group, rank, primary, secondary, prerequisites
    [3339, 'Spaceship Command', 8, 'perception', 'willpower', [[3327, 4], [33095, 3]]],
    [3327, 'Spaceship Command', 1, 'perception', 'willpower', []],
    [3386, 'Resource Processing', 1, 'memory', 'intelligence', []],
    [2403, 'Planet Management', 5, 'intelligence', 'memory', [[2406, 4]]],
    // newer than the dogma package: from the supplement
    [89241, 'Spaceship Command', 2, 'perception', 'willpower', [[3386, 4], [32918, 3], [3380, 3]]],
  ] as const)('skill %i: %s, rank %i, %s/%s', (id, group, rank, primary, secondary, prerequisites) => {
    const details = skillDetails(id)!;
    expect(details).toMatchObject({ typeId: id, groupName: group, rank, primary, secondary });
    expect(details.prerequisites.map((r) => [r.skillTypeId, r.level])).toEqual(prerequisites);
  });

  it('cover all 511 skills in ascending order and nothing else', () => {
    const ids = allSkillDetails().map((s) => s.typeId);
    expect(ids).toHaveLength(511);
    expect(ids.every((id, i) => i === 0 || ids[i - 1] < id)).toBe(true);
    expect(skillDetails(34)).toBeUndefined();
  });
});

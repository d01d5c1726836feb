import { describe, expect, it } from 'vitest';
import {
  checkEligibility,
  collectFitRequirements,
  namedRequirements,
  namedSkill,
  namedTrainedSkills,
  type NamedSkillLevel,
} from './eligibility';
import type { ModuleRecord } from './sdeFittings';
import type { SavedFitting } from './savedFitting';

const named = (pairs: [string, number][]): NamedSkillLevel[] => pairs.map(([name, level]) => ({ name, level }));

describe('checkEligibility', () => {
  it.each([
    ['nothing required', [], [], true, []],
    ['never trained', [['Gunnery', 3]], [], false, [['Gunnery', 3]]],
    ['trained too low', [['Gunnery', 3]], [['Gunnery', 2]], false, [['Gunnery', 3]]],
    ['trained exactly', [['Gunnery', 3]], [['Gunnery', 3]], true, []],
    ['trained above', [['Gunnery', 3]], [['Gunnery', 5]], true, []],
    ['later duplicate wins', [['Gunnery', 3]], [['Gunnery', 5], ['Gunnery', 1]], false, [['Gunnery', 3]]],
    [
      'missing in required order',
      [['Mining', 4], ['Gunnery', 1], ['Spaceship Command', 2]],
      [['Gunnery', 1]],
      false,
      [['Mining', 4], ['Spaceship Command', 2]],
    ],
  ] as [string, [string, number][], [string, number][], boolean, [string, number][]][])(
    '%s',
    (_case, required, trained, ready, missing) => {
      const requiredList = named(required);
      const before = JSON.stringify(requiredList);
      expect(checkEligibility(requiredList, named(trained))).toEqual({ ready, missing: named(missing) });
      expect(JSON.stringify(requiredList)).toBe(before);
    },
  );

  it('judges by the active level and matches unnamed skills by their fallback name', () => {
    const trained = namedTrainedSkills([
      { skill_id: 3300, active_skill_level: 2 }, // trained 5, active 2 (alpha clone)
      { skill_id: 999999, active_skill_level: 4 },
    ]);
    expect(trained).toEqual(named([['Gunnery', 2], ['Skill ID 999999', 4]]));
    const required = namedRequirements([
      { skillTypeId: 3300, level: 3 },
      { skillTypeId: 999999, level: 4 },
    ]);
    expect(checkEligibility(required, trained)).toEqual({ ready: false, missing: named([['Gunnery', 3]]) });
    expect(namedSkill(3327)).toBe('Spaceship Command');
  });

  it('skips stored skill entries without a numeric ID and level', () => {
    const trained = namedTrainedSkills([
      { skill_id: '3300', active_skill_level: 5 },
      { skill_id: 3300 },
      { skill_id: 3327, active_skill_level: '4' },
      null,
      'Gunnery',
      { skill_id: 3327, active_skill_level: 3 },
    ]);
    expect(trained).toEqual(named([['Spaceship Command', 3]]));
  });
});

describe('collectFitRequirements', () => {
  const module = (typeId: number, requirements: [number, number][]): ModuleRecord => ({
    typeId,
    name: `Module ${typeId}`,
    groupId: 1,
    groupName: 'Test',
    description: '',
    requirements: requirements.map(([skillTypeId, level]) => ({ skillTypeId, level })),
    provenance: 'STATIC DATA',
  });
  const catalog = [module(1, [[3394, 4]]), module(2, [[3300, 5], [3394, 1]]), module(3, []), module(4, [[999999, 2]])];
  const fit = (shipTypeId: number, items: number[]): SavedFitting => ({
    fitting_id: 1,
    name: 'Test fit',
    description: '',
    ship_type_id: shipTypeId,
    items: items.map((type_id, i) => ({ type_id, flag: `HiSlot${i}`, quantity: 1 })),
  });

  it('merges hull and modules, keeping the higher level once in first-seen order', () => {
    // Abaddon needs Amarr Battleship (3339) 1.
    expect(collectFitRequirements(fit(24692, [2, 1, 3, 1]), catalog)).toEqual({
      requirements: named([['Amarr Battleship', 1], ['Gunnery', 5], ['Hull Upgrades', 4]]),
      skillRequirements: [
        { skillTypeId: 3339, level: 1 },
        { skillTypeId: 3300, level: 5 },
        { skillTypeId: 3394, level: 4 },
      ],
      unresolvedCount: 0,
    });
  });

  it('takes the higher level when hull and module share a skill', () => {
    const shared = [module(10, [[3339, 4]])];
    expect(collectFitRequirements(fit(24692, [10]), shared).requirements).toEqual(named([['Amarr Battleship', 4]]));
  });

  it('counts every unknown item entry and adds nothing for it', () => {
    const result = collectFitRequirements(fit(24692, [21898, 21898, 2488]), catalog);
    expect(result).toMatchObject({ requirements: named([['Amarr Battleship', 1]]), unresolvedCount: 3 });
    expect(checkEligibility(result.requirements, named([['Amarr Battleship', 1]])).ready).toBe(true);
  });

  it('adds nothing for an unknown hull and names unnamed skills by ID', () => {
    expect(collectFitRequirements(fit(1, [4]), catalog)).toEqual({
      requirements: named([['Skill ID 999999', 2]]),
      skillRequirements: [{ skillTypeId: 999999, level: 2 }],
      unresolvedCount: 0,
    });
    expect(collectFitRequirements(fit(1, []), [])).toEqual({ requirements: [], skillRequirements: [], unresolvedCount: 0 });
  });
});

import { describe, expect, it } from 'vitest';
import { attributeRates, filterSheet, groupTrainedSkills, queueLines } from './skillSheet';

const rows = [
  { skill_id: 3339, active_skill_level: 3, trained_skill_level: 3, skillpoints_in_skill: 64000 }, // Amarr Battleship
  { skill_id: 3327, active_skill_level: 5, trained_skill_level: 5, skillpoints_in_skill: 256000 }, // Spaceship Command
  { skill_id: 3386, active_skill_level: 4, trained_skill_level: 5, skillpoints_in_skill: 256000 }, // Mining, clone-limited
  { skill_id: 999999, active_skill_level: 1, skillpoints_in_skill: 250 },
  { skill_id: '3300', active_skill_level: 5 },
  null,
];

describe('skill sheet', () => {
  it('groups trained skills by skill group with counts and points, groups and skills by name', () => {
    const groups = groupTrainedSkills(rows);
    expect(groups.map((g) => [g.name, g.skills.map((s) => s.name), g.skillPoints])).toEqual([
      ['Other skills', ['Skill ID 999999'], 250],
      ['Resource Processing', ['Mining'], 256000],
      ['Spaceship Command', ['Amarr Battleship', 'Spaceship Command'], 320000],
    ]);
    expect(groups[1].skills[0]).toMatchObject({ activeLevel: 4, trainedLevel: 5 });
  });

  it.each([
    ['', 3, 4],
    ['  ', 3, 4],
    ['spaceship', 1, 2], // the group's name: the whole group
    ['AMARR', 1, 1], // a skill's name: that skill only
    ['process', 1, 1], // Resource Processing, by its group name
    ['skill id', 1, 1],
    ['tritanium', 0, 0],
  ])('filter %j keeps %i groups and %i skills', (text, groupCount, skillCount) => {
    const kept = filterSheet(groupTrainedSkills(rows), text);
    expect(kept).toHaveLength(groupCount);
    expect(kept.reduce((sum, g) => sum + g.skills.length, 0)).toBe(skillCount);
  });
});

describe('queue and attributes', () => {
  const now = Date.parse('2026-12-15T12:00:00Z');
  const entry = (skill_id: number, finished_level: number, finish_date?: string, queue_position = 0) => ({
    skill_id,
    finished_level,
    queue_position,
    ...(finish_date ? { finish_date } : {}),
  });

  it('marks finished, training and queued entries with their finish times', () => {
    const lines = queueLines(
      [
        entry(3332, 4, '2026-12-15T11:00:00Z'),
        entry(33097, 1, '2026-12-15T18:00:00Z', 1),
        entry(3339, 4, '2026-12-19T06:30:00Z', 2),
      ],
      now,
    );
    expect(lines.map((l) => [l.name, l.level, l.state, l.finishesAt])).toEqual([
      ['Gallente Cruiser', 4, 'FINISHED', Date.parse('2026-12-15T11:00:00Z')],
      ['Gallente Battlecruiser', 1, 'TRAINING', Date.parse('2026-12-15T18:00:00Z')],
      ['Amarr Battleship', 4, 'QUEUED', Date.parse('2026-12-19T06:30:00Z')],
    ]);
    expect(queueLines([entry(3339, 4), entry(3327, 5, 'soon')], now).map((l) => l.state)).toEqual(['PAUSED', 'PAUSED']);
  });

  it('gives points per hour for the pairs the queue trains with, fastest first, else the common pairs', () => {
    const attributes = { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 };
    expect(attributeRates(attributes, [entry(3339, 4), entry(3386, 5), entry(3327, 5)])).toEqual([
      { primary: 'perception', secondary: 'willpower', pointsPerHour: 2250, skills: ['Amarr Battleship', 'Spaceship Command'] },
      { primary: 'memory', secondary: 'intelligence', pointsPerHour: 1770, skills: ['Mining'] },
    ]);
    expect(attributeRates(attributes, []).map((rate) => rate.pointsPerHour)).toEqual([2250, 2010, 1770, 1740]);
  });
});

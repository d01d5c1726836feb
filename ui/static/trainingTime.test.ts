import { describe, expect, it } from 'vitest';
import type { SkillDetails } from './skillDetails';
import {
  formatTrainingTime,
  pilotTraining,
  pointsPerMinute,
  readPilotAttributes,
  skillPointsForLevel,
  trainingPlan,
  type PilotAttributes,
} from './trainingTime';

const attributes = (perception: number, willpower: number, rest = 20): PilotAttributes => ({
  charisma: rest,
  intelligence: rest,
  memory: rest,
  perception,
  willpower,
});

describe('skill points and training speed', () => {
  it.each([
    [1, [250, 1415, 8000, 45255, 256000]],
    [3, [750, 4243, 24000, 135765, 768000]],
    [8, [2000, 11314, 64000, 362039, 2048000]],
    [14, [3500, 19799, 112000, 633568, 3584000]],
  ])('rank %i holds %j at levels 1 to 5', (rank, points) => {
    expect([1, 2, 3, 4, 5].map((level) => skillPointsForLevel(rank, level))).toEqual(points);
    expect(skillPointsForLevel(rank, 0)).toBe(0);
  });

  it.each([
    ['a new pilot (17/17)', attributes(17, 17), 25.5],
    ['a combat remap (27/21)', attributes(27, 21), 37.5],
    ['implants on top (32/26)', attributes(32, 26), 45],
    ['the other way round (21/27)', attributes(21, 27), 34.5],
  ])('%s trains %d points a minute', (_case, pilot, perMinute) => {
    expect(pointsPerMinute(pilot, 'perception', 'willpower')).toBe(perMinute);
  });

  it.each([
    [{ charisma: 20, intelligence: 21, memory: 22, perception: 23, willpower: 24, bonus_remaps: 1 }, true],
    [{ charisma: 20, intelligence: 21, memory: 22, perception: 23 }, false],
    [{ charisma: 20, intelligence: '21', memory: 22, perception: 23, willpower: 24 }, false],
    [{ charisma: 0, intelligence: 21, memory: 22, perception: 23, willpower: 24 }, false],
    [null, false],
    ['perception', false],
  ])('reads attributes %j leniently (usable: %s)', (data, usable) => {
    expect(readPilotAttributes(data) !== undefined).toBe(usable);
  });
});

// A small static table: a shared root two chains lean on at different levels.
//   9001 Root (rank 1)      9002 Middle (rank 2, Root 3)
//   9003 Left (rank 3, Middle 2, Root 2)   9004 Right (rank 1, Middle 4)
//   9005 Unranked (no rank, Root 1)
const table = new Map<number, SkillDetails>(
  (
    [
      [9001, 1, []],
      [9002, 2, [[9001, 3]]],
      [9003, 3, [[9002, 2], [9001, 2]]],
      [9004, 1, [[9002, 4]]],
      [9005, undefined, [[9001, 1]]],
    ] as [number, number | undefined, [number, number][]][]
  ).map(([typeId, rank, prerequisites]) => [
    typeId,
    {
      typeId,
      groupId: 1,
      groupName: 'Test',
      ...(rank === undefined ? {} : { rank, primary: 'perception' as const, secondary: 'willpower' as const }),
      prerequisites: prerequisites.map(([skillTypeId, level]) => ({ skillTypeId, level })),
    },
  ]),
);
const lookup = (id: number) => table.get(id);
const need = (...pairs: [number, number][]) => pairs.map(([skillTypeId, level]) => ({ skillTypeId, level }));
const trained = (...rows: [number, number, number?][]) =>
  rows.map(([skill_id, active_skill_level, skillpoints_in_skill]) => ({ skill_id, active_skill_level, skillpoints_in_skill }));
const stepsOf = (plan: ReturnType<typeof trainingPlan>) =>
  plan.steps.map((s) => [s.skillTypeId, s.fromLevel, s.toLevel, s.skillPoints]);

describe('trainingPlan', () => {
  const speed = attributes(20, 20); // 30 points a minute

  it('counts a shared prerequisite once, at the highest level asked, before everything that needs it', () => {
    const plan = trainingPlan(need([9003, 1], [9004, 1]), pilotTraining([], speed), lookup);
    expect(stepsOf(plan)).toEqual([
      [9001, 0, 3, 8000],
      [9002, 0, 4, 90510],
      [9003, 0, 1, 750],
      [9004, 0, 1, 250],
    ]);
    expect(plan.totalMinutes).toBe(Math.ceil((8000 + 90510 + 750 + 250) / 30));
    expect(plan.unavailable).toBeUndefined();
  });

  it('starts a partly trained skill from the points already in it', () => {
    // Root at level 1 with 3,000 points towards level 3 (8,000).
    const plan = trainingPlan(need([9001, 3]), pilotTraining(trained([9001, 1, 3000]), speed), lookup);
    expect(stepsOf(plan)).toEqual([[9001, 1, 3, 5000]]);
    expect(plan.steps[0].minutes).toBeCloseTo(5000 / 30);
    expect(plan.totalMinutes).toBe(167);
  });

  it('skips what the pilot has: nothing to train gives 0', () => {
    const pilot = pilotTraining(trained([9001, 5], [9002, 4], [9003, 1], [9004, 3]), speed);
    expect(trainingPlan(need([9003, 1], [9004, 1]), pilot, lookup)).toEqual({ steps: [], totalMinutes: 0 });
    expect(trainingPlan([], pilotTraining([]), lookup)).toEqual({ steps: [], totalMinutes: 0 });
  });

  it('counts a skill trained beyond its active level (clone state) as needing no points', () => {
    const plan = trainingPlan(need([9001, 5]), pilotTraining(trained([9001, 4, 256000]), speed), lookup);
    expect(stepsOf(plan)).toEqual([[9001, 4, 5, 0]]);
    expect(plan.totalMinutes).toBe(0);
  });

  it('gives a sentence, never NaN, for a skill without a rank or a pilot without attributes', () => {
    const unranked = trainingPlan(need([9005, 1], [424242, 1]), pilotTraining([], speed), lookup);
    expect(unranked.totalMinutes).toBeUndefined();
    expect(unranked.unavailable).toBe(
      "Training time is unavailable: CCP's static data gives no training rank for Skill ID 9005, Skill ID 424242.",
    );
    expect(unranked.steps.map((s) => s.skillTypeId)).toEqual([9001, 9005, 424242]);
    expect(unranked.steps[0].minutes).toBeCloseTo(250 / 30);

    const noAttributes = trainingPlan(need([9001, 2]), pilotTraining([]), lookup);
    expect(noAttributes).toEqual({
      steps: [{ skillTypeId: 9001, name: 'Skill ID 9001', fromLevel: 0, toLevel: 2, skillPoints: 1415 }],
      unavailable: "Training time is unavailable until the pilot's attributes have been read from CCP.",
    });
    expect(JSON.stringify([unranked, noAttributes])).not.toMatch(/NaN|null/);
  });

  it('follows the real chain of a hull from the static tables', () => {
    // The Abaddon needs Amarr Battleship 1, which leans on four more hull skills.
    const plan = trainingPlan(need([3339, 1]), pilotTraining([], attributes(20, 20)));
    expect(plan.steps.map((s) => `${s.name} ${s.toLevel}`)).toEqual([
      'Spaceship Command 4',
      'Amarr Frigate 3',
      'Amarr Destroyer 3',
      'Amarr Cruiser 3',
      'Amarr Battlecruiser 3',
      'Amarr Battleship 1',
    ]);
    const points = 45255 + 2 * 8000 + 2 * 8000 + 5 * 8000 + 6 * 8000 + 8 * 250;
    expect(plan.totalMinutes).toBe(Math.ceil(points / 30));
  });
});

describe('formatTrainingTime', () => {
  it.each([
    [0, '0m'],
    [0.2, '1m'],
    [45, '45m'],
    [60, '1h 0m'],
    [200.5, '3h 21m'],
    [1439, '23h 59m'],
    [1440, '1d 0h'],
    [12 * 1440 + 4 * 60, '12d 4h'],
    [12 * 1440 + 4 * 60 + 1, '12d 5h'],
  ])('%d minutes read %s', (minutes, text) => {
    expect(formatTrainingTime(minutes)).toBe(text);
  });
});

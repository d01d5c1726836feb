import { describe, expect, it } from 'vitest';
import { trainingStepsText, trainingTotalText } from './trainingText';
import { pilotTraining, trainingPlan } from './trainingTime';

// Aura Vesper in the simulator: the Providence needs Advanced Spaceship Command 1 and Amarr
// Freighter 1; the freighter skill itself needs Advanced Spaceship Command 5 and Amarr Hauler 3,
// and she holds Amarr Hauler II with 14,340 points towards III.
const aura = pilotTraining(
  [
    { skill_id: 3327, active_skill_level: 5, skillpoints_in_skill: 256000 },
    { skill_id: 3343, active_skill_level: 2, skillpoints_in_skill: 5660 + 14340 },
  ],
  { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 },
);
const providence = [
  { skillTypeId: 20342, level: 1 },
  { skillTypeId: 20524, level: 1 },
];

describe('training texts', () => {
  it('give the total as calculated at Omega speed, and the steps prerequisites first', () => {
    const plan = trainingPlan(providence, aura);
    // (32,000 − 20,000) + 1,280,000 + 2,500 points at 37.5 a minute
    expect(plan.totalMinutes).toBe(Math.ceil(1_294_500 / 37.5));
    // 23d 23h 20m, shown rounded up to the hour
    expect(trainingTotalText(plan, 'LIVE DATA')).toBe('24d 0h at Omega training speed · CALCULATED from CCP ESI attributes (LIVE DATA)');
    expect(trainingStepsText(plan)).toBe(
      'Advanced Spaceship Command 5 (23d 17h) → Amarr Hauler 3 (5h 20m) → Amarr Freighter 1 (1h 7m)',
    );
  });

  it('say why when no total can be given, and mark points already trained', () => {
    const withoutAttributes = trainingPlan(providence, pilotTraining([]));
    expect(trainingTotalText(withoutAttributes, undefined)).toBe(
      "Training time is unavailable until the pilot's attributes have been read from CCP.",
    );
    expect(trainingStepsText(withoutAttributes)).toMatch(/^Spaceship Command 5 \(time unavailable\) → /);
    const cloneLimited = trainingPlan(
      [{ skillTypeId: 3328, level: 5 }],
      pilotTraining([
        { skill_id: 3327, active_skill_level: 1 },
        { skill_id: 3328, active_skill_level: 4, trained_skill_level: 5, skillpoints_in_skill: 512000 },
      ], {
        charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20,
      }),
    );
    expect(trainingStepsText(cloneLimited)).toBe('Gallente Frigate 5 (trained, inactive in this clone)');
    expect(trainingTotalText(cloneLimited, 'CACHED DATA')).toBe('0m at Omega training speed · CALCULATED from CCP ESI attributes (CACHED DATA)');
  });
});

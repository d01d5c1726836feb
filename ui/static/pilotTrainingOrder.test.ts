import { describe, expect, it } from 'vitest';
import { firstToTrain, pilotsByTrainingTime, type PilotCandidate } from './pilotTrainingOrder';
import { getShipByTypeId } from './ships';
import { pilotTraining, type PilotAttributes } from './trainingTime';

const even: PilotAttributes = { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 };
const rows = (...pairs: [number, number][]) => pairs.map(([skill_id, active_skill_level]) => ({ skill_id, active_skill_level }));
const pilot = (characterId: string, name: string, skills?: ReturnType<typeof rows>, attributes?: PilotAttributes): PilotCandidate => ({
  characterId,
  name,
  ...(skills ? { training: pilotTraining(skills, attributes) } : {}),
});

// The Venture needs Mining Frigate 1, which needs Spaceship Command 1 and Mining 1 (rank 1 each)... and nothing more.
const venture = getShipByTypeId(32880)!.requirements;

describe('pilotsByTrainingTime', () => {
  it('puts READY first, then the fastest, then pilots without a time, ties by name', () => {
    const lines = pilotsByTrainingTime(venture, [
      pilot('1', 'Zed Nothing'),
      pilot('2', 'Mira Slow', rows(), { ...even, perception: 17, willpower: 17 }),
      pilot('3', 'Ana Fast', rows(), even),
      pilot('4', 'Kade Ready', rows([32918, 1], [3327, 1], [3386, 1])),
      pilot('5', 'Bo NoAttributes', rows([3327, 1])),
      pilot('6', 'Ana Fast', rows(), even),
    ]);
    expect(lines.map((line) => [line.characterId, line.verdict])).toEqual([
      ['4', 'READY'],
      ['3', lines[1].verdict],
      ['6', lines[1].verdict],
      ['2', lines[3].verdict],
      ['5', 'UNAVAILABLE'],
      ['1', 'UNAVAILABLE'],
    ]);
    expect(lines[1].minutes!).toBeLessThan(lines[3].minutes!);
    expect(lines[1].verdict).toMatch(/^\d+h \d+m$|^\d+m$/);
    expect(lines[4].reason).toBe("Training time is unavailable until the pilot's attributes have been read from CCP.");
    expect(lines[5].reason).toBe('No skills are stored for this pilot yet; open ORVELLA with it active once.');
  });

  it('names the first to get there only when nobody is ready', () => {
    const waiting = pilotsByTrainingTime(venture, [pilot('2', 'Mira', rows(), even), pilot('3', 'Kade', rows([3386, 1]), even)]);
    expect(firstToTrain(waiting)?.name).toBe('Kade');
    expect(firstToTrain(pilotsByTrainingTime(venture, [pilot('4', 'Ready', rows([32918, 1]))]))).toBeUndefined();
    expect(firstToTrain(pilotsByTrainingTime(venture, [pilot('1', 'Nobody')]))).toBeUndefined();
    expect(firstToTrain([])).toBeUndefined();
  });
});

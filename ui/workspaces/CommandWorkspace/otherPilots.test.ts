import { describe, expect, it } from 'vitest';
import { pilotTraining } from '../../static/trainingTime';
import { otherPilotsForHull } from './otherPilots';

const pilot = (characterId: string, characterName: string) => ({ characterId, characterName, scopes: [] });
const even = { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 };

describe('otherPilotsForHull', () => {
  it('lists every other pilot READY, timed or UNAVAILABLE, fastest first, with the stored time', () => {
    // The Venture needs Mining Frigate 1.
    const requirements = [{ skillTypeId: 32918, level: 1 }];
    const stored = (rows: { skill_id: number; active_skill_level: number }[], attributes?: typeof even) => ({
      skills: [],
      fetchedAt: '2026-12-15T10:00:00Z',
      training: pilotTraining(rows, attributes),
    });
    const lines = otherPilotsForHull(requirements, [
      { pilot: pilot('4', 'New Pilot') },
      { pilot: pilot('3', 'Mira Tessaro'), ...stored([{ skill_id: 3327, active_skill_level: 1 }, { skill_id: 3386, active_skill_level: 1 }], even) },
      { pilot: pilot('2', 'Kade Orlan'), ...stored([{ skill_id: 32918, active_skill_level: 2 }]) },
    ]);
    expect(lines).toEqual([
      { characterId: '2', name: 'Kade Orlan', verdict: 'READY', storedAt: '2026-12-15T10:00:00Z' },
      { characterId: '3', name: 'Mira Tessaro', verdict: '17m', storedAt: '2026-12-15T10:00:00Z' },
      { characterId: '4', name: 'New Pilot', verdict: 'UNAVAILABLE' },
    ]);
  });
});

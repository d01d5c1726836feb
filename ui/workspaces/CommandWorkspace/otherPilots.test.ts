import { describe, expect, it } from 'vitest';
import { otherPilotsForHull } from './otherPilots';

const pilot = (characterId: string, characterName: string) => ({ characterId, characterName, scopes: [] });

describe('otherPilotsForHull', () => {
  it('lists pilots whose stored skills meet the hull, and those with nothing stored', () => {
    const requirements = [{ skillTypeId: 32918, level: 1 }];
    const lines = otherPilotsForHull(requirements, [
      { pilot: pilot('2', 'Kade Orlan'), skills: [{ name: 'Mining Frigate', level: 2 }], fetchedAt: '2026-12-15T10:00:00Z' },
      { pilot: pilot('3', 'Mira Tessaro'), skills: [{ name: 'Mining Frigate', level: 0 }], fetchedAt: '2026-12-15T10:00:00Z' },
      { pilot: pilot('4', 'New Pilot') },
    ]);
    expect(lines).toEqual([
      { characterId: '2', name: 'Kade Orlan', detail: '2026-12-15T10:00:00Z' },
      { characterId: '4', name: 'New Pilot', detail: 'UNAVAILABLE' },
    ]);
  });
});

import { describe, expect, it, vi } from 'vitest';
import { readOtherPilotsStoredSkills, type StoredSkillsSource } from './otherPilotsStoredSkills';

const pilot = (characterId: string, characterName: string) => ({ characterId, characterName, scopes: [] });
const PILOTS = [pilot('1', 'Active Pilot'), pilot('2', 'Stored Pilot'), pilot('3', 'Empty Pilot'), pilot('4', 'Broken Pilot')];

describe('readOtherPilotsStoredSkills', () => {
  it('reads each other pilot from the stored responses only', async () => {
    const entries: Record<string, unknown> = {
      'character:2:skills': {
        data: { skills: [{ skill_id: 3327, active_skill_level: 4 }, { skill_id: 'x' }] },
        expiresAt: '2020-01-01T00:00:00.000Z',
        fetchedAt: '2026-12-01T10:00:00.000Z',
      },
      'character:2:attributes': {
        data: { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21, bonus_remaps: 0 },
        expiresAt: '2020-01-01T00:00:00.000Z',
        fetchedAt: '2026-12-01T10:00:00.000Z',
      },
      'character:3:attributes': { data: { perception: 27 }, expiresAt: '', fetchedAt: '' },
      'character:4:skills': { data: { skills: 'none' }, expiresAt: '', fetchedAt: '' },
    };
    const loadEntry = vi.fn(async (key: string) => entries[key] as never);
    const source: StoredSkillsSource = { listPilots: () => PILOTS, loadEntry };
    const read = await readOtherPilotsStoredSkills('1', source);
    expect(read).toEqual([
      {
        pilot: PILOTS[1],
        skills: [{ name: 'Spaceship Command', level: 4 }],
        fetchedAt: '2026-12-01T10:00:00.000Z',
        training: {
          skills: new Map([[3327, { activeLevel: 4, skillPoints: 45255 }]]),
          attributes: { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 },
        },
      },
      { pilot: PILOTS[2] },
      { pilot: PILOTS[3] },
    ]);
    expect(loadEntry.mock.calls.map(([key]) => key).sort()).toEqual(
      ['2', '3', '4'].flatMap((id) => [`character:${id}:attributes`, `character:${id}:skills`]).sort(),
    );
  });

  it('gives nothing for a pilot whose stored entry cannot be read', async () => {
    const source: StoredSkillsSource = {
      listPilots: () => PILOTS.slice(0, 2),
      loadEntry: () => {
        throw new Error('store closed');
      },
    };
    expect(await readOtherPilotsStoredSkills('1', source)).toEqual([{ pilot: PILOTS[1] }]);
  });
});

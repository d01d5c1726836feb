import { describe, expect, it } from 'vitest';
import { allShips, getShipByTypeId } from './ships';
import { skillName } from './skills';
import { compareNames } from './nameOrder';

describe('ships table', () => {
  const ships = allShips();

  it('holds every published hull once, sorted by name', () => {
    expect(ships).toHaveLength(423);
    expect(new Set(ships.map((s) => s.typeId)).size).toBe(423);
    expect(new Set(ships.map((s) => s.name)).size).toBe(423);
    expect(ships.every((s, i) => i === 0 || compareNames(ships[i - 1].name, s.name) < 0)).toBe(true);
    expect(ships.every((s) => s.provenance === 'STATIC DATA')).toBe(true);
  });

  it('has 48 groups, one name each, without the groups that do not exist in the SDE', () => {
    const groups = new Map<number, Set<string>>();
    for (const s of ships) groups.set(s.groupId, (groups.get(s.groupId) ?? new Set()).add(s.groupName));
    expect(groups.size).toBe(48);
    expect([...groups.values()].every((names) => names.size === 1)).toBe(true);
    const groupNames = new Set(ships.map((s) => s.groupName));
    expect(groupNames.has('Mining Frigate')).toBe(false);
    expect(groupNames.has('Battlecruiser')).toBe(false);
    expect(ships.filter((s) => s.groupId === 25)).toHaveLength(51);
    expect(getShipByTypeId(ships.find((s) => s.groupId === 5120)!.typeId)?.groupName).toBe('Command Carrier');
  });

  it.each([
    [24692, 'Abaddon', 27, 'Battleship', 740, 103200000, 470000, [[3339, 1]]],
    [32880, 'Venture', 25, 'Frigate', 50, 1200000, 29500, [[32918, 1]]],
    [17480, 'Procurer', 463, 'Mining Barge', 350, 20000000, 150000, [[17940, 1], [3410, 3]]],
    [1944, 'Bestower', 28, 'Hauler', 4800, 13500000, 260000, [[3343, 1]]],
    [28352, 'Rorqual', 883, 'Capital Industrial Ship', 40000, 800000000, 14500000, [[28374, 1], [20533, 2], [3456, 1]]],
  ])('row %i %s', (typeId, name, groupId, groupName, capacity, mass, volume, requirements) => {
    expect(getShipByTypeId(typeId)).toEqual({
      typeId,
      name,
      groupId,
      groupName,
      capacity,
      mass,
      volume,
      requirements: requirements.map(([skillTypeId, level]) => ({ skillTypeId, level })),
      provenance: 'STATIC DATA',
    });
  });

  it('has no capacity for the two capsules and the Monitor, and no requirements for four hulls', () => {
    expect(ships.filter((s) => s.capacity === null).map((s) => s.name)).toEqual([
      'Capsule',
      "Capsule - Genolution 'Auroral' 197-variant",
      'Monitor',
    ]);
    expect(ships.filter((s) => s.requirements.length === 0).map((s) => s.name).sort()).toEqual([
      'Capsule',
      "Capsule - Genolution 'Auroral' 197-variant",
      'Echelon',
      'Primae',
    ]);
  });

  it('names every required skill, with levels 1 to 5 and at most five requirements', () => {
    const skills = new Set(ships.flatMap((s) => s.requirements.map((r) => r.skillTypeId)));
    expect(skills.size).toBe(113);
    expect([...skills].every((id) => skillName(id) !== undefined)).toBe(true);
    expect(ships.every((s) => s.requirements.length <= 5)).toBe(true);
    expect(ships.every((s) => s.requirements.every((r) => r.level >= 1 && r.level <= 5))).toBe(true);
  });

  it('gives nothing for a type that is not a hull and refuses changes to shared rows', () => {
    expect(getShipByTypeId(34)).toBeUndefined();
    const venture = getShipByTypeId(32880)!;
    expect(() => {
      (venture as { name: string }).name = 'Changed';
    }).toThrow(TypeError);
    expect(() => venture.requirements.push({ skillTypeId: 1, level: 1 })).toThrow(TypeError);
  });
});

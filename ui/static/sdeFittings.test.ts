import { describe, expect, it } from 'vitest';
import { loadModuleCatalog } from './sdeFittings';
import { skillName } from './skills';

describe('module catalogue', () => {
  it('loads once and holds every published module and rig', async () => {
    const catalog = await loadModuleCatalog();
    expect(await loadModuleCatalog()).toBe(catalog);
    expect(catalog).toHaveLength(3973);
    expect(new Set(catalog.map((m) => m.typeId)).size).toBe(3973);
    expect(new Set(catalog.map((m) => m.name)).size).toBe(3973);
    expect(Math.min(...catalog.map((m) => m.typeId))).toBe(377);
    expect(Math.max(...catalog.map((m) => m.typeId))).toBe(95556);
    expect(catalog.every((m) => m.provenance === 'STATIC DATA')).toBe(true);
    expect(Object.keys(catalog[0])).toEqual(['typeId', 'name', 'groupId', 'groupName', 'description', 'requirements', 'provenance']);
  });

  it('has 153 groups, the largest and the rigs as published', async () => {
    const catalog = await loadModuleCatalog();
    const groups = new Map<number, { name: string; rows: number }>();
    for (const m of catalog) {
      const g = groups.get(m.groupId) ?? { name: m.groupName, rows: 0 };
      expect(g.name).toBe(m.groupName);
      g.rows += 1;
      groups.set(m.groupId, g);
    }
    expect(groups.size).toBe(153);
    const largest = [...groups.values()].sort((a, b) => b.rows - a.rows).slice(0, 5);
    expect(largest.map((g) => [g.name, g.rows])).toEqual([
      ['Hybrid Weapon', 223],
      ['Energy Weapon', 216],
      ['Armor Coating', 184],
      ['Energized Armor Membrane', 169],
      ['Projectile Weapon', 167],
    ]);
    expect([...groups.values()].filter((g) => g.rows === 1)).toHaveLength(8);
    const rigs = catalog.filter((m) => m.groupName.startsWith('Rig '));
    expect(new Set(rigs.map((m) => m.groupName)).size).toBe(14);
    expect(rigs).toHaveLength(642);
    expect(rigs.every((m) => m.requirements.length === 0)).toBe(true);
    expect(catalog.filter((m) => m.requirements.length === 0 && !m.groupName.startsWith('Rig '))).toHaveLength(14);
  });

  it('counts requirements as published, with level-0 entries dropped', async () => {
    const catalog = await loadModuleCatalog();
    const byCount = [0, 0, 0, 0, 0];
    const byLevel = [0, 0, 0, 0, 0, 0];
    for (const m of catalog) {
      byCount[m.requirements.length] += 1;
      for (const r of m.requirements) byLevel[r.level] += 1;
      expect(new Set(m.requirements.map((r) => r.skillTypeId)).size).toBe(m.requirements.length);
    }
    expect(byCount).toEqual([656, 2269, 932, 112, 4]);
    expect(byLevel).toEqual([0, 2743, 276, 693, 215, 558]);
    const skills = new Set(catalog.flatMap((m) => m.requirements.map((r) => r.skillTypeId)));
    expect(skills.size).toBe(172);
    expect([...skills].every((id) => skillName(id) !== undefined)).toBe(true);
  });

  it('keeps descriptions as one plain line', async () => {
    const catalog = await loadModuleCatalog();
    expect(catalog.filter((m) => m.description === '')).toHaveLength(9);
    expect(Math.max(...catalog.map((m) => m.description.length))).toBe(1834);
    expect(catalog.some((m) => /[<>\n\r\t]|\s{2}|^\s|\s$/.test(m.description))).toBe(false);
    const noir = catalog.find((m) => m.name === 'Noir. Modified Entosis Link')!;
    expect(noir.description).toMatch(/^This Restrained variation .* corporation Noir\. Noir's forces played/);
    expect(catalog.find((m) => m.typeId === 3244)!.description).not.toContain('<');
  });

  it.each([
    [23783, "'Abatis' 100mm Steel Plates", 329, 'Armor Plate', [[3394, 1]]],
    [483, 'Miner I', 54, 'Mining Laser', [[3386, 1]]],
    [3244, 'Warp Disruptor II', 52, 'Warp Scrambler', [[3435, 2]]],
    [2048, 'Damage Control II', 60, 'Damage Control', [[3394, 4]]],
    [31790, 'Medium Core Defense Field Extender I', 774, 'Rig Shield', []],
    [48780, 'Citizen Miner', 2004, 'Citizen Mining Laser', []],
    [37304, 'Quad 800mm Repeating Cannon II', 55, 'Projectile Weapon', [[41403, 1], [21667, 5], [3312, 1], [3300, 5]]],
    [52240, "Zorya's Supratidal Entropic Disintegrator", 1986, 'Precursor Weapon', [[47872, 1], [3300, 5]]],
  ])('row %i %s', async (typeId, name, groupId, groupName, requirements) => {
    const row = (await loadModuleCatalog()).find((m) => m.typeId === typeId)!;
    expect(row).toMatchObject({ typeId, name, groupId, groupName, provenance: 'STATIC DATA' });
    expect(row.requirements).toEqual(requirements.map(([skillTypeId, level]) => ({ skillTypeId, level })));
    if (typeId === 48780) expect(row.description).toBe('');
  });

  it('is stored in the locale-aware name order', async () => {
    const names = (await loadModuleCatalog()).map((m) => m.name);
    expect(names[0]).toBe("'Abatis' 100mm Steel Plates");
    expect(names.at(-1)).toBe("Zorya's Supratidal Entropic Disintegrator");
    const ordered = [
      ['100mm Steel Plates II', '100MN Abyssal Afterburner'],
      ['Xarasier X-Large Ancillary Shield Booster', 'xer Qosh’s Modified Expanded Cargohold', 'XL Cruise Missile Launcher I'],
      ['10000MN Afterburner I', '100mm Steel Plates I', '10MN Afterburner I', '1200mm Artillery Cannon I'],
      ["'Trebuchet' Heat Sink I", '‘Tyrannos’ Armor Command Burst', "'Underhand' Neutron Blaster Cannon I"],
    ];
    for (const run of ordered) {
      const at = run.map((n) => names.indexOf(n));
      expect(at.every((i) => i >= 0)).toBe(true);
      expect([...at].sort((a, b) => a - b)).toEqual(at);
    }
    // Quoted names first (198), then names starting with a digit, then letters.
    const quoted = names.findIndex((n) => !/^['‘’"“]/.test(n));
    expect(quoted).toBe(198);
    const firstLetter = names.findIndex((n) => /^[A-Za-z]/.test(n));
    expect(names.slice(quoted, firstLetter).every((n) => /^[0-9]/.test(n))).toBe(true);
    expect(names.slice(firstLetter).every((n) => /^[A-Za-z]/.test(n))).toBe(true);
  });
});

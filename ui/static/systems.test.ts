import { describe, expect, it } from 'vitest';
import { allSystems, findSystemByName, getSystemById, searchSystems } from './systems';
import { allStargateLinks } from './stargates';

describe('systems table', () => {
  const systems = allSystems();

  it('holds known space only, in ascending id order, with unique names', () => {
    expect(systems).toHaveLength(5485);
    expect(systems.filter((s) => s.id >= 30000001 && s.id <= 30045354)).toHaveLength(5431);
    expect(systems.filter((s) => s.id >= 30100000 && s.id <= 30100084)).toHaveLength(54);
    expect(systems.every((s, i) => i === 0 || systems[i - 1].id < s.id)).toBe(true);
    expect(new Set(systems.map((s) => s.name.toLowerCase())).size).toBe(systems.length);
    expect(systems.every((s) => /^[A-Za-z0-9 -]+$/.test(s.name))).toBe(true);
    expect(new Set(systems.map((s) => s.regionId)).size).toBe(70);
  });

  it('keeps the unrounded security and the map position', () => {
    expect(getSystemById(30000142)).toEqual({
      id: 30000142,
      name: 'Jita',
      security: 0.945913,
      regionId: 10000002,
      x: -43143772107853870,
      y: 178738484446823170,
    });
    expect(findSystemByName('Brapelille')?.security).toBe(0.672466);
    expect(getSystemById(30100000)).toMatchObject({ name: 'Zarzakh', security: -1, regionId: 10001000 });
    const region10001004 = systems.filter((s) => s.regionId === 10001004);
    expect(region10001004).toHaveLength(53);
    expect(region10001004.every((s) => s.security === 1 && s.id >= 30100032 && s.id <= 30100084)).toBe(true);
  });

  it('splits by security as the export says', () => {
    const count = (test: (sec: number) => boolean) => systems.filter((s) => test(s.security)).length;
    expect(count((s) => s >= 0.5)).toBe(1127);
    expect(count((s) => s > 0 && s < 0.5)).toBe(806);
    expect(count((s) => s <= 0)).toBe(3552);
    expect(count((s) => s >= 0.45 && s < 0.5)).toBe(119);
    // The export stores 24 null-sec systems just above −1 (between −1 and −0.95),
    // so 67 sit at exactly −1, among them all of region 10000070 and Zarzakh.
    expect(count((s) => s === -1)).toBe(67);
    expect(systems.filter((s) => s.regionId === 10000070).every((s) => s.security === -1)).toBe(true);
  });
});

describe('stargate links', () => {
  it('hold both directions of every connection, no self-links or duplicates, known ids only', () => {
    const links = allStargateLinks();
    expect(links).toHaveLength(13978);
    expect(links.slice(0, 4)).toEqual([
      [30000777, 30000778],
      [30000777, 30000761],
      [30000777, 30000782],
      [30001386, 30001389],
    ]);
    const keys = new Set(links.map(([a, b]) => `${a}>${b}`));
    expect(keys.size).toBe(links.length);
    expect(links.every(([a, b]) => a !== b && keys.has(`${b}>${a}`))).toBe(true);
    expect(links.every(([a, b]) => getSystemById(a) && getSystemById(b))).toBe(true);
  });
});

describe('name lookup', () => {
  it.each([
    ['Jita', 'Jita'],
    ['  JITA', 'Jita'],
    ['jita ', 'Jita'],
    ['\tnew caldari\n', 'New Caldari'],
    ['1q-bbm', '1Q-BBM'],
    ['Jit', undefined],
    ['', undefined],
    ['Jita Prime', undefined],
  ])('findSystemByName(%j) → %s', (text, expected) => {
    expect(findSystemByName(text)?.name).toBe(expected);
  });

  it('gives nothing for an unknown id', () => {
    expect(getSystemById(31000001)).toBeUndefined();
    expect(getSystemById(0)).toBeUndefined();
  });
});

describe('suggestion search', () => {
  const reference = (needle: string) => allSystems().filter((s) => s.name.toLowerCase().includes(needle));

  // The reference: every match ranked exact, starts with, contains; ascending ID within a rank.
  const ranked = (needle: string) => {
    const rank = (name: string) => (name === needle ? 0 : name.startsWith(needle) ? 1 : 2);
    return reference(needle).sort((a, b) => rank(a.name.toLowerCase()) - rank(b.name.toLowerCase()) || a.id - b.id);
  };

  it.each([
    ['  JIT ', 8, ['Jita']],
    ['Ama', 3, ['Amarr', 'Amamake', 'Amattens']],
    ['amarr', 2, ['Amarr']],
    ['UEDAMA', 8, ['Uedama']],
  ] as const)('ranks %j: exact name, then names starting with it, then the rest', (text, limit, names) => {
    expect(searchSystems(text, limit).map((s) => s.name)).toEqual(names);
  });

  it('ranks like sorting every match and cutting, 12 by default', () => {
    for (const [text, limit] of [['ita', 8], ['ama', 8], ['an', 12], ['e', 40]] as const) {
      const all = ranked(text);
      expect(all.length).toBeGreaterThan(limit);
      expect(searchSystems(text.toUpperCase(), limit)).toEqual(all.slice(0, limit));
    }
    expect(searchSystems('an')).toEqual(ranked('an').slice(0, 12));
  });

  it.each(['', '   ', '\t'])('gives nothing for blank text %j', (text) => {
    expect(searchSystems(text)).toEqual([]);
  });

  it('gives nothing for a limit of 0 or when nothing matches', () => {
    expect(searchSystems('jita', 0)).toEqual([]);
    expect(searchSystems('zzzzqq')).toEqual([]);
  });
});

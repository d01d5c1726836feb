import { describe, expect, it } from 'vitest';
import type { SavedFitting, SavedFittingItem } from '../../static/savedFitting';
import { eveFitText, slotRank } from './fitText';

const NAMES = new Map<number, string>([
  [626, 'Vexor'],
  [4405, 'Drone Damage Amplifier I'],
  [2454, 'Hobgoblin I'],
  [6001, '1MN Afterburner I'],
  [29984, 'Tengu'],
  [30100, 'Tengu Offensive - Accelerated Ejection Bay'],
  [31790, 'Medium Core Defense Field Extender I'],
  [28668, 'Nanite Repair Paste'],
  [3057, 'Mega Pulse Laser II'],
  [3001, 'Heavy Pulse Laser I'],
]);
const typeName = (typeId: number) => NAMES.get(typeId);
const fit = (ship_type_id: number, items: [number, string, number][], name = 'Starter'): SavedFitting => ({
  fitting_id: 1,
  name,
  description: '',
  ship_type_id,
  items: items.map(([type_id, flag, quantity]): SavedFittingItem => ({ type_id, flag, quantity })),
});

describe('eveFitText', () => {
  it('writes the Vexor example', () => {
    const starter = fit(626, [
      [4405, 'LoSlot0', 1],
      [2454, 'DroneBay', 2],
      [6001, 'MedSlot0', 1],
      [6001, 'MedSlot1', 1],
    ]);
    expect(eveFitText(starter, typeName)).toBe(
      ['[Vexor, Starter]', '1MN Afterburner I', '1MN Afterburner I', '', 'Drone Damage Amplifier I', '', 'Hobgoblin I x2'].join('\n'),
    );
  });

  it('puts drones x5 after an unlisted flag that follows the subsystems, cargo last', () => {
    const tengu = fit(
      29984,
      [
        [28668, 'Cargo', 100],
        [2454, 'DroneBay', 5],
        [31790, 'FighterBay', 1],
        [30100, 'SubSystemSlot0', 1],
        [31790, 'RigSlot0', 1],
      ],
      'Odd',
    );
    expect(eveFitText(tengu, typeName)?.split('\n')).toEqual([
      '[Tengu, Odd]',
      'Medium Core Defense Field Extender I',
      '',
      'Tengu Offensive - Accelerated Ejection Bay',
      '',
      'Medium Core Defense Field Extender I',
      '',
      'Hobgoblin I x5',
      '',
      'Nanite Repair Paste x100',
    ]);
  });

  it('keeps ESI order for equal rank and flag, and orders flags within a rank', () => {
    const abaddon = fit(626, [
      [3057, 'HiSlot1', 1],
      [3001, 'Cargo', 1],
      [3057, 'Cargo', 1],
      [3001, 'HiSlot0', 1],
    ]);
    expect(eveFitText(abaddon, typeName)?.split('\n').slice(1)).toEqual([
      'Heavy Pulse Laser I',
      'Mega Pulse Laser II',
      '',
      'Heavy Pulse Laser I',
      'Mega Pulse Laser II',
    ]);
  });

  it('keeps a name with line breaks on its own line, so it cannot add modules', () => {
    const injected = fit(626, [[4405, 'LoSlot0', 1]], 'Starter\nWarp Scrambler II\r\n[Empty High slot]');
    const withOddItem = (typeId: number) => (typeId === 4405 ? 'Drone Damage\nAmplifier I\u2028x9' : typeName(typeId));
    expect(eveFitText(injected, withOddItem)?.split('\n')).toEqual([
      '[Vexor, Starter Warp Scrambler II [Empty High slot]]',
      'Drone Damage Amplifier I x9',
    ]);
  });

  it('gives no text when the hull or an item has no name', () => {
    expect(eveFitText(fit(626, [[999, 'HiSlot0', 1]]), typeName)).toBeUndefined();
    expect(eveFitText(fit(1, [[3057, 'HiSlot0', 1]]), typeName)).toBeUndefined();
    expect(eveFitText(fit(626, []), typeName)).toBe('[Vexor, Starter]');
  });
});

it.each([
  ['HiSlot7', 0],
  ['MedSlot0', 1],
  ['LoSlot3', 2],
  ['RigSlot2', 3],
  ['SubSystemSlot1', 4],
  ['FighterBay', 5],
  ['DroneBay', 6],
  ['DroneBay2', 5],
  ['Cargo', 7],
  ['', 5],
])('slot rank of %j is %i', (flag, rank) => {
  expect(slotRank(flag)).toBe(rank);
});

import { describe, expect, it } from 'vitest';
import { ALL_LIFETIMES, connectionForm, editConnection, filterConnections } from './wormholeRules';
import type { WormholeConnection } from './wormholeConnection';

const connection = (id: string, fields: Partial<WormholeConnection> = {}): WormholeConnection => ({
  id, origin: 'Brapelille', destination: 'J123456', lifetime: 'Stable', mass: 'Stable', discoveredAt: '12/1/2026, 9:00:00 PM',
  notes: '', bookmarkCreated: false, ...fields,
});

describe('editing and filtering wormholes', () => {
  it('takes the form’s values and keeps the ID and the time it was found', () => {
    const logged = connection('w1');
    const form = { ...connectionForm(logged), lifetime: 'End of life', discoveredAt: 'now' };
    expect(editConnection(logged, form)).toEqual({ ...logged, lifetime: 'End of life' });
    expect(editConnection(logged, { ...form, destination: '' })).toBeUndefined();
  });

  it.each([
    ['', ALL_LIFETIMES, 'abc'],
    ['j1', ALL_LIFETIMES, 'ab'],
    ['frigate', ALL_LIFETIMES, 'c'],
    ['', 'Critical', 'b'],
    ['hek', 'Critical', ''],
  ])('%j with %s shows %s', (text, lifetime, expected) => {
    const list = [connection('a'), connection('b', { lifetime: 'Critical' }), connection('c', { destination: 'Hek', notes: 'Frigate hole' })];
    expect(filterConnections(list, text, lifetime).map((entry) => entry.id).join('')).toBe(expected);
  });
});

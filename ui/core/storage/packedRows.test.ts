import { describe, expect, it } from 'vitest';
import { packRows, unpackRows } from './packedRows';

describe('packed rows', () => {
  it('round-trips flat rows with fields some rows lack', () => {
    const rows = [
      { item_id: 1_040_000_000_001, location_flag: 'Hangar', is_singleton: true, quantity: -0 },
      { item_id: 2, location_flag: 'Cargo', is_singleton: false, is_blueprint_copy: true },
      { quantity: 1.5, location_flag: 'Hangar' },
    ];
    const packed = packRows(rows);
    expect(packed?.count).toBe(3);
    const back = unpackRows(packed);
    expect(back).toEqual(rows);
    expect(Object.is(back?.[0].quantity, -0)).toBe(true);
    expect(back?.[2]).not.toHaveProperty('item_id');
  });

  it.each([
    ['an empty list', []],
    ['a nested list', [{ items: [1] }]],
    ['a null field', [{ a: null }]],
    ['a field of two kinds', [{ a: 1 }, { a: '1' }]],
    ['a row that is not a record', [{ a: 1 }, 2]],
    ['an own __proto__ field', [JSON.parse('{"__proto__": 1}')]],
  ])('leaves %s unpacked', (_label, rows) => {
    expect(packRows(rows)).toBeUndefined();
  });
});

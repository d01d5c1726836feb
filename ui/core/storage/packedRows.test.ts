import { describe, expect, it } from 'vitest';
import { MAX_PACKED_ROWS, packRows, unpackRows } from './packedRows';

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
    ['rows without a field', [{}, {}]],
    ['more rows than any hangar holds', new Array(MAX_PACKED_ROWS + 1).fill({ a: 1 })],
  ])('leaves %s unpacked', (_label, rows) => {
    expect(packRows(rows)).toBeUndefined();
  });

  const column = (count: number) => ({ key: 'a', kind: 'number', values: new Float64Array(count) });
  it.each([
    ['no columns and three million rows', { count: 3_000_000, columns: [] }],
    ['no columns and a count near 2^32', { count: 2 ** 32 - 1, columns: [] }],
    ['no columns and two rows', { count: 2, columns: [] }],
    ['a column shorter than the count', { count: 5, columns: [column(4)] }],
    ['a column longer than the count', { count: 3, columns: [column(4)] }],
    ['more rows than were ever written', { count: MAX_PACKED_ROWS + 1, columns: [column(MAX_PACKED_ROWS + 1)] }],
    ['a fractional count', { count: 1.5, columns: [column(1)] }],
  ])('reads a stored form with %s as absent', (_label, stored) => {
    expect(unpackRows(stored)).toBeUndefined();
  });

  it('reads back the largest count ever written', () => {
    const rows = unpackRows({ count: MAX_PACKED_ROWS, columns: [column(MAX_PACKED_ROWS)] });
    expect(rows).toHaveLength(MAX_PACKED_ROWS);
    expect(rows?.[MAX_PACKED_ROWS - 1]).toEqual({ a: 0 });
  });
});

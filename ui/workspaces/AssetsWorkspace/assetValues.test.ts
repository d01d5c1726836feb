import { describe, expect, it } from 'vitest';
import { assetTableFromRows } from '../../core/esi/assetTable';
import { rowValues, sumValues, valueText } from './assetValues';

const row = (type_id: number, quantity: unknown, extra: Record<string, unknown> = {}) => ({
  item_id: Math.floor(Math.random() * 1e9), type_id, quantity, location_id: 60003760, location_type: 'station', location_flag: 'Hangar', is_singleton: false, ...extra,
});

describe('estimated value', () => {
  const prices = new Map([[34, 4.5], [648, 1_250_000]]);
  const table = assetTableFromRows([
    row(34, 1_000_000), // 4.5M
    row(648, 2), // 2.5M
    row(99999, 10), // no price for the type
    row(648, 1, { is_blueprint_copy: true }), // a copy: the market does not price it
    row(34, 'many'), // no quantity
    row(34, 200), // 900
  ]);
  const values = rowValues(table, (typeId) => prices.get(typeId));

  it('adds quantity × price and counts the rest as no price', () => {
    expect(sumValues(values, null)).toEqual({ value: 4_500_000 + 2_500_000 + 900, unpriced: 3 });
    expect(sumValues(values, [0, 2])).toEqual({ value: 4_500_000, unpriced: 1 });
    expect(sumValues(values, [])).toEqual({ value: 0, unpriced: 0 });
  });

  it.each([
    [{ value: 7_000_900, unpriced: 3 }, '≈ 7M ISK · 3 NO PRICE'],
    [{ value: 1_234_567_890, unpriced: 0 }, '≈ 1.2B ISK'],
    [{ value: 0, unpriced: 2 }, 'NO PRICE'],
    [{ value: 0, unpriced: 0 }, '≈ 0 ISK'],
  ])('%o reads %s', (sum, text) => {
    expect(valueText(sum)).toBe(text);
  });
});

import { beforeAll, describe, expect, it } from 'vitest';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { itemSuggestions, textForChoice, typeSelectedByText } from './itemBox';
import { formatIsk } from './marketFormat';

let names: TypeNameTable;
beforeAll(async () => {
  names = await loadTypeNames();
});

describe('item box', () => {
  it.each([
    ['34', 34],
    ['0034', 34],
    ['35', 35],
    ['999999999', undefined], // no static name: keep the previous item
    ['0', undefined],
    ['34 ', undefined],
    ['-34', undefined],
    ['Trit', undefined],
    ['99999999999999999999', undefined],
  ])('typing %j selects %s', (text, typeId) => {
    expect(typeSelectedByText(text, names)).toBe(typeId);
  });

  it('suggests while the text differs from the selected name and is longer than one character', () => {
    const trit = itemSuggestions('Trit', 'Tritanium', names);
    expect(trit.map((match) => match.name)).toContain('Tritanium');
    expect(trit.length).toBeLessThanOrEqual(8);
    expect(itemSuggestions('Tritanium', 'Tritanium', names)).toEqual([]);
    expect(itemSuggestions('T', 'Tritanium', names)).toEqual([]);
  });

  it('a chosen suggestion reads its name, or its ID without one', () => {
    expect(textForChoice({ typeId: 34, name: 'Tritanium' })).toBe('Tritanium');
    expect(textForChoice({ typeId: 34 })).toBe('34');
  });

  it('prices in en-US grouping with at most two fraction digits', () => {
    expect(formatIsk(4525000)).toBe('4,525,000 ISK');
    expect(formatIsk(3.956)).toBe('3.96 ISK');
  });
});

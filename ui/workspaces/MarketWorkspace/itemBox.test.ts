import { beforeAll, describe, expect, it } from 'vitest';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { itemSuggestions, textForChoice, typeSelectedByText, unknownTypeIdSentence } from './itemBox';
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
    ['Veldspar', 1230],
    ['veldspar', 1230],
    ['plex', 44992],
    ['99999999999999999999', undefined],
  ])('typing %j selects %s', (text, typeId) => {
    expect(typeSelectedByText(text, names)).toBe(typeId);
  });

  it('suggests while the text differs from the selected name and is longer than one character', () => {
    const trit = itemSuggestions('Trit', 'Tritanium', names);
    expect(trit.map((match) => match.name)).toContain('Tritanium');
    expect(trit.length).toBeLessThanOrEqual(8);
    expect(itemSuggestions('Tritanium', 'Tritanium', names)).toEqual([]);
    expect(itemSuggestions('tritanium ', 'Tritanium', names)).toEqual([]);
    expect(itemSuggestions('T', 'Tritanium', names)).toEqual([]);
  });

  it('says when typed digits name no type, and only then', () => {
    expect(unknownTypeIdSentence('99999999', names, 'Dominix Blueprint')).toBe(
      'No item has type ID 99999999. Still showing Dominix Blueprint.',
    );
    expect(unknownTypeIdSentence('0', names, undefined)).toBe('No item has type ID 0.');
    expect(unknownTypeIdSentence('999', names, 'Dominix Blueprint')).toBeNull();
    expect(unknownTypeIdSentence('Veld', names, 'Tritanium')).toBeNull();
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

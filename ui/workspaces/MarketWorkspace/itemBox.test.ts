import { beforeAll, describe, expect, it } from 'vitest';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { itemSuggestions, textForChoice, typeSelectedByText } from './itemBox';
import { createLatestRequests } from './latestRequest';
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

describe('latest request', () => {
  it('drops an answer that arrives after a newer request and clears busy only when the newest ends', async () => {
    const latest = createLatestRequests();
    const resolvers: ((value: string) => void)[] = [];
    const delivered: string[] = [];
    let settled = 0;
    const start = () =>
      latest.run(
        () => new Promise<string>((resolve) => resolvers.push(resolve)),
        (value) => delivered.push(value),
        () => {
          settled += 1;
        },
      );
    const older = start();
    const newer = start();
    resolvers[1]('Jita');
    await newer;
    resolvers[0]('Dodixie');
    await older;
    expect(delivered).toEqual(['Jita']);
    expect(settled).toBe(1);
  });

  it('clears busy when the newest request fails', async () => {
    const latest = createLatestRequests();
    let settled = false;
    await latest.run(
      () => Promise.reject(new Error('down')),
      () => undefined,
      () => {
        settled = true;
      },
    );
    expect(settled).toBe(true);
  });
});

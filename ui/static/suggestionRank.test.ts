import { describe, expect, it } from 'vitest';
import { matchRank, rankedMatches } from './suggestionRank';

describe('suggestion ranking', () => {
  it.each([
    ['amarr', 'amarr', 0],
    ['amarr', 'ama', 1],
    ['sarum prime', 'ama', -1],
    ['kamarr', 'ama', 2],
    ['amarr', 'amarrr', -1],
  ])('%j against %j ranks %i', (name, needle, rank) => {
    expect(matchRank(name, needle)).toBe(rank);
  });

  // Entries in table order; ties keep that order.
  const names = ['Kamarr', 'Amamake', 'Ama', 'Samaru', 'Amarr', 'Amabo', 'Tama'];
  const lower = names.map((name) => name.toLowerCase());
  const search = (needle: string, limit: number) =>
    rankedMatches(lower.length, (i) => lower[i], needle, limit, (a, b) => a - b).map((i) => names[i]);

  it.each([
    ['ama', 10, ['Ama', 'Amamake', 'Amarr', 'Amabo', 'Kamarr', 'Samaru', 'Tama']],
    ['ama', 3, ['Ama', 'Amamake', 'Amarr']],
    ['amar', 10, ['Amarr', 'Kamarr', 'Samaru']],
    ['am', 1, ['Amamake']],
    ['ma', 10, ['Kamarr', 'Amamake', 'Ama', 'Samaru', 'Amarr', 'Amabo', 'Tama']],
    ['', 10, []],
    ['ama', 0, []],
    ['zz', 10, []],
  ] as const)('%j with limit %i gives %j', (needle, limit, expected) => {
    expect(search(needle, limit)).toEqual(expected);
  });

  it('keeps only the best matches however late they come in the table', () => {
    const many = [...Array.from({ length: 50 }, (_, i) => `xamarr${i}`), 'amarr prime', 'amarr'];
    const found = rankedMatches(many.length, (i) => many[i], 'amarr', 3, (a, b) => a - b).map((i) => many[i]);
    expect(found).toEqual(['amarr', 'amarr prime', 'xamarr0']);
  });
});

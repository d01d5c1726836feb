import { describe, expect, it } from 'vitest';
import { countText } from './countText';

describe('countText', () => {
  it.each([
    [0, '0 notes'],
    [1, '1 note'],
    [2, '2 notes'],
    [1204, `${(1204).toLocaleString()} notes`],
  ])('%d reads %s', (count, text) => {
    expect(countText(count, 'note', 'notes')).toBe(text);
  });
});

import { describe, expect, it } from 'vitest';
import { estimatedTextLines, SHOWN_LINES } from './longText';

describe('the lines a row text is estimated to take', () => {
  it.each([
    ['', 0],
    ['Quiet tonight.', 1],
    ['x'.repeat(46), 2],
    ['one\ntwo\n\nfour', 4],
    ['x'.repeat(300), 7],
    // A long text shows its first lines and MORE.
    ['x'.repeat(321), SHOWN_LINES + 1],
    ['1\n2\n3\n4\n5', SHOWN_LINES + 1],
  ])('%j: %d', (text, lines) => {
    expect(estimatedTextLines(text)).toBe(lines);
  });
});

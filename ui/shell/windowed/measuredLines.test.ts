import { describe, expect, it } from 'vitest';
import { lineAtOffset, lineOffsets, measuredWindow } from './measuredLines';

describe('lines of their own heights', () => {
  const offsets = lineOffsets(6, (index) => [40, 100, 60, 60, 200, 40][index]);

  it('places each line below the ones before it', () => {
    expect([...offsets]).toEqual([0, 40, 140, 200, 260, 460, 500]);
  });

  it.each([
    [-10, 0],
    [0, 0],
    [39.9, 0],
    [40, 1],
    [459, 4],
    [460, 5],
    [10_000, 5],
  ])('finds the line at %d: %d', (y, line) => {
    expect(lineAtOffset(offsets, y)).toBe(line);
  });

  it('shows the lines in view with spare lines either side', () => {
    expect(measuredWindow(offsets, 150, 100, 0)).toEqual({ first: 2, end: 4 });
    expect(measuredWindow(offsets, 150, 100, 1)).toEqual({ first: 1, end: 5 });
    expect(measuredWindow(offsets, 0, 10_000)).toEqual({ first: 0, end: 6 });
    expect(measuredWindow(lineOffsets(0, () => 10), 0, 100)).toEqual({ first: 0, end: 0 });
  });
});

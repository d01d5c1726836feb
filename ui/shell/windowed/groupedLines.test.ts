import { describe, expect, it } from 'vitest';
import { groupPage, groupedLineAt, groupedLineKey, layoutGroupedLines } from './groupedLines';
import { visibleWindow } from './lineWindow';

describe('grouped lines', () => {
  it('a group of 60 in pages of 25 shows 25, then 50, then all', () => {
    expect([undefined, 50, 75].map((count) => groupPage(60, count, 25))).toEqual([
      { shown: 25, remaining: 35 },
      { shown: 50, remaining: 10 },
      { shown: 60, remaining: 0 },
    ]);
  });

  it('lays out headers, open rows and the more-button as fixed lines', () => {
    const groups = [{ key: 'a', size: 60 }, { key: 'b', size: 3 }, { key: 'c', size: 2 }];
    const layout = layoutGroupedLines(groups, new Set(['a', 'c']), new Map([['a', 25]]), 25);
    expect(layout.total).toBe(1 + 25 + 1 + 1 + 1 + 2);
    const lines = [25, 26, 27, 28, 29].map((index) => groupedLineAt(layout, groups, index));
    expect(lines).toEqual([
      { kind: 'row', group: 0, row: 24 },
      { kind: 'more', group: 0, remaining: 35 },
      { kind: 'group', group: 1 },
      { kind: 'group', group: 2 },
      { kind: 'row', group: 2, row: 0 },
    ]);
    expect(lines.map((line) => groupedLineKey(groups, line))).toEqual(['a|24', 'a|more', 'b|group', 'c|group', 'c|0']);
    expect(visibleWindow(54 * 100, 648, 54, 10_000)).toEqual({ first: 94, end: 118 });
    expect(visibleWindow(0, 648, 54, 5)).toEqual({ first: 0, end: 5 });
  });
});

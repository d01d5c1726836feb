// A grouped list as one run of fixed-height lines (group headers, the open
// groups' rows, a more-button under a group with rows left), so that only the
// lines in view are drawn. Line positions come from prefix sums over the
// groups, never from measuring the page.

export interface LineGroup {
  key: string;
  size: number;
}

export type GroupedLine =
  | { kind: 'group'; group: number }
  | { kind: 'row'; group: number; row: number }
  | { kind: 'more'; group: number; remaining: number };

export interface GroupedLayout {
  /** first line of each group */
  starts: Int32Array;
  /** rows shown under each group (0 while closed) */
  shown: Int32Array;
  total: number;
}

export interface GroupPage {
  shown: number;
  remaining: number;
}

/** How many of a group's `total` rows show with `rowCount` asked for (`pageSize` when not yet asked). */
export function groupPage(total: number, rowCount: number | undefined, pageSize: number): GroupPage {
  const shown = Math.min(total, Math.max(0, rowCount ?? pageSize));
  return { shown, remaining: total - shown };
}

export function layoutGroupedLines(
  groups: readonly LineGroup[],
  expanded: ReadonlySet<string>,
  rowCounts: ReadonlyMap<string, number>,
  pageSize: number,
): GroupedLayout {
  const starts = new Int32Array(groups.length);
  const shown = new Int32Array(groups.length);
  let line = 0;
  groups.forEach((group, index) => {
    starts[index] = line;
    line += 1;
    if (!expanded.has(group.key)) return;
    const page = groupPage(group.size, rowCounts.get(group.key), pageSize);
    shown[index] = page.shown;
    line += page.shown + (page.remaining > 0 ? 1 : 0);
  });
  return { starts, shown, total: line };
}

function groupAt(layout: GroupedLayout, line: number): number {
  let low = 0;
  let high = layout.starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (layout.starts[middle] <= line) low = middle;
    else high = middle - 1;
  }
  return low;
}

/** The line at `index` of the layout (0 ≤ index < layout.total). */
export function groupedLineAt(layout: GroupedLayout, groups: readonly LineGroup[], index: number): GroupedLine {
  const group = groupAt(layout, index);
  const offset = index - layout.starts[group];
  if (offset === 0) return { kind: 'group', group };
  if (offset <= layout.shown[group]) return { kind: 'row', group, row: offset - 1 };
  return { kind: 'more', group, remaining: groups[group].size - layout.shown[group] };
}

/** A stable key for a line: its group's key and its place in the group. */
export function groupedLineKey(groups: readonly LineGroup[], line: GroupedLine): string {
  const key = groups[line.group].key;
  return line.kind === 'row' ? `${key}|${line.row}` : `${key}|${line.kind}`;
}

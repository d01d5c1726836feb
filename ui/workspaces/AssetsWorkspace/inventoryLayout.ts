// The inventory as one list of fixed-height lines (group headers, open rows,
// more-buttons), so that only the lines in view are drawn. Line positions come
// from prefix sums over the groups, never from measuring the page.
import { groupPage } from './paging';

export interface LayoutGroup {
  key: string;
  size: number;
}

export type InventoryLine =
  | { kind: 'group'; group: number }
  | { kind: 'row'; group: number; row: number }
  | { kind: 'more'; group: number; remaining: number };

export interface InventoryLayout {
  /** first line of each group */
  starts: Int32Array;
  shown: Int32Array;
  total: number;
}

export function layoutInventory(
  groups: readonly LayoutGroup[],
  expanded: ReadonlySet<string>,
  rowCounts: ReadonlyMap<string, number>,
): InventoryLayout {
  const starts = new Int32Array(groups.length);
  const shown = new Int32Array(groups.length);
  let line = 0;
  groups.forEach((group, index) => {
    starts[index] = line;
    line += 1;
    if (!expanded.has(group.key)) return;
    const page = groupPage(group.size, rowCounts.get(group.key));
    shown[index] = page.shown;
    line += page.shown + (page.remaining > 0 ? 1 : 0);
  });
  return { starts, shown, total: line };
}

function groupAt(layout: InventoryLayout, line: number): number {
  let low = 0;
  let high = layout.starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (layout.starts[middle] <= line) low = middle;
    else high = middle - 1;
  }
  return low;
}

/** The lines from `first` up to but not including `end`. */
export function linesInRange(
  layout: InventoryLayout,
  groups: readonly LayoutGroup[],
  first: number,
  end: number,
): { index: number; line: InventoryLine }[] {
  const out: { index: number; line: InventoryLine }[] = [];
  const stop = Math.min(end, layout.total);
  if (groups.length === 0 || first >= stop) return out;
  let group = groupAt(layout, Math.max(0, first));
  for (let index = Math.max(0, first); index < stop; index += 1) {
    while (group + 1 < groups.length && layout.starts[group + 1] <= index) group += 1;
    const offset = index - layout.starts[group];
    if (offset === 0) out.push({ index, line: { kind: 'group', group } });
    else if (offset <= layout.shown[group]) out.push({ index, line: { kind: 'row', group, row: offset - 1 } });
    else out.push({ index, line: { kind: 'more', group, remaining: groups[group].size - layout.shown[group] } });
  }
  return out;
}

/** Lines in view for a scroll position, with a few spare lines either side. */
export function visibleWindow(scrollTop: number, viewportHeight: number, lineHeight: number, total: number, spare = 6) {
  const first = Math.max(0, Math.floor(scrollTop / lineHeight) - spare);
  const end = Math.min(total, Math.ceil((scrollTop + viewportHeight) / lineHeight) + spare);
  return { first, end };
}

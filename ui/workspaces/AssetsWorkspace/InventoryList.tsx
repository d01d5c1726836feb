import { useState, type ReactNode } from 'react';
import { linesInRange, visibleWindow, type InventoryLayout, type InventoryLine, type LayoutGroup } from './inventoryLayout';

export const LINE_HEIGHT = 54;
const MAX_VIEWPORT = 648;

interface InventoryListProps {
  groups: readonly LayoutGroup[];
  layout: InventoryLayout;
  renderLine: (line: InventoryLine) => ReactNode;
  lineKey: (line: InventoryLine) => string;
}

/**
 * Draws only the lines in view. Positions come from the list's own scrollTop
 * and fixed line heights: the shell is zoomed, and element rectangles in this
 * web view are reported unzoomed, so nothing here measures the page.
 */
export function InventoryList({ groups, layout, renderLine, lineKey }: InventoryListProps) {
  const [scrollTop, setScrollTop] = useState(0);
  const fullHeight = layout.total * LINE_HEIGHT;
  const viewport = Math.min(fullHeight, MAX_VIEWPORT);
  const { first, end } = visibleWindow(scrollTop, viewport, LINE_HEIGHT, layout.total);
  const lines = linesInRange(layout, groups, first, end);
  return (
    <div
      className="inventory-scroll"
      style={{ height: viewport }}
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      data-testid="inventory-scroll"
    >
      <div className="inventory-canvas" style={{ height: fullHeight }} role="list">
        {lines.map(({ index, line }) => (
          <div
            key={lineKey(line)}
            className={`inventory-line ${line.kind}`}
            style={{ top: index * LINE_HEIGHT, height: LINE_HEIGHT }}
            role="listitem"
          >
            {renderLine(line)}
          </div>
        ))}
      </div>
    </div>
  );
}

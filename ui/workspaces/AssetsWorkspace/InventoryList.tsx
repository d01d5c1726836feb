import { useMemo, useState, type ReactNode } from 'react';
import { linesInRange, visibleWindow, type InventoryLayout, type InventoryLine, type LayoutGroup } from './inventoryLayout';

export const LINE_HEIGHT = 54;
const MAX_VIEWPORT = 648;
// The drawn window moves in steps of a few lines, so most scroll events change
// nothing and only a step's worth of lines is new when it does move.
const STEP = 6 * LINE_HEIGHT;
// Drawn lines kept for reuse while the layout stays the same.
const KEPT_LINES = 400;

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
  const [stepTop, setStepTop] = useState(0);
  const fullHeight = layout.total * LINE_HEIGHT;
  const viewport = Math.min(fullHeight, MAX_VIEWPORT);
  const { first, end } = visibleWindow(stepTop, viewport + STEP, LINE_HEIGHT, layout.total);
  const lines = linesInRange(layout, groups, first, end);
  // A line already drawn is handed back as the same element, so scrolling
  // only builds the lines that come into view.
  const drawn = useMemo(() => new Map<string, ReactNode>(), [groups, layout, renderLine, lineKey]);
  if (drawn.size > KEPT_LINES) drawn.clear();
  return (
    <div
      className="inventory-scroll"
      style={{ height: viewport }}
      onScroll={(event) => setStepTop(Math.floor(event.currentTarget.scrollTop / STEP) * STEP)}
      data-testid="inventory-scroll"
    >
      <div className="inventory-canvas" style={{ height: fullHeight }} role="list">
        {lines.map(({ index, line }) => {
          const key = lineKey(line);
          let element = drawn.get(key);
          if (element === undefined) {
            element = (
              <div
                key={key}
                className={`inventory-line ${line.kind}`}
                style={{ top: index * LINE_HEIGHT, height: LINE_HEIGHT }}
                role="listitem"
              >
                {renderLine(line)}
              </div>
            );
            drawn.set(key, element);
          }
          return element;
        })}
      </div>
    </div>
  );
}

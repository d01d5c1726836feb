import { useMemo, useState, type ReactNode } from 'react';
import { visibleWindow } from './lineWindow';
import { MeasuredWindowedList } from './MeasuredWindowedList';
import './windowedList.css';

const DEFAULT_MAX_HEIGHT = 648;
// Drawn lines kept for reuse while the list's lines keep their meaning.
const KEPT_LINES = 400;

export interface WindowedListProps {
  /** number of lines */
  count: number;
  /** height of every line in CSS pixels; with `measured`, what a line not drawn yet is taken to be */
  lineHeight: number;
  /**
   * Lines of their own heights: each drawn line is measured (again whenever its
   * size changes, a MORE opened, the list grown wider) and placed below the
   * ones before it. Lines not drawn yet count as `estimateLineHeight` (else
   * `lineHeight`); the view keeps its place when their real heights arrive.
   */
  measured?: boolean;
  estimateLineHeight?: (index: number) => number;
  /** the list's own height is the lines' height up to this, then it scrolls */
  maxHeight?: number;
  /**
   * A line's identity. A line already drawn under the same key is handed back
   * as the same element, so keep `lineKey` and `renderLine` stable (memoised)
   * while the lines keep their meaning: a new function drops every drawn line.
   */
  lineKey: (index: number) => string;
  renderLine: (index: number) => ReactNode;
  /** extra class of a line's box, e.g. its kind */
  lineClass?: (index: number) => string;
  className?: string;
  label?: string;
  testId?: string;
}

/**
 * A list that keeps only the lines in view (and a few either side) in the
 * page, however many it has. Positions come from the list's own scrollTop and
 * fixed line heights: the shell is zoomed, and element rectangles in this web
 * view are reported unzoomed, so nothing here measures the page (unless its
 * lines are `measured`: then each drawn line's own offsetHeight, which is in
 * the same units as scrollTop). The drawn window moves in steps of a few
 * lines, so most scroll events change nothing and only a step's worth of
 * lines is new when it does move.
 */
export function WindowedList(props: WindowedListProps) {
  return props.measured ? <MeasuredWindowedList {...props} /> : <FixedWindowedList {...props} />;
}

function FixedWindowedList({
  count,
  lineHeight,
  maxHeight = DEFAULT_MAX_HEIGHT,
  lineKey,
  renderLine,
  lineClass,
  className,
  label,
  testId,
}: WindowedListProps) {
  const [stepTop, setStepTop] = useState(0);
  const step = 6 * lineHeight;
  const fullHeight = count * lineHeight;
  const viewport = Math.min(fullHeight, maxHeight);
  const { first, end } = visibleWindow(stepTop, viewport + step, lineHeight, count);
  const drawn = useMemo(() => new Map<string, ReactNode>(), [lineKey, renderLine, lineClass, lineHeight]);
  if (drawn.size > KEPT_LINES) drawn.clear();
  const lines: ReactNode[] = [];
  for (let index = first; index < end; index += 1) {
    const key = lineKey(index);
    let element = drawn.get(key);
    if (element === undefined) {
      element = (
        <div
          key={key}
          className={lineClass ? `windowed-line ${lineClass(index)}` : 'windowed-line'}
          style={{ top: index * lineHeight, height: lineHeight }}
          role="listitem"
        >
          {renderLine(index)}
        </div>
      );
      drawn.set(key, element);
    }
    lines.push(element);
  }
  return (
    <div
      className={className ? `windowed-scroll ${className}` : 'windowed-scroll'}
      style={{ height: viewport }}
      onScroll={(event) => setStepTop(Math.floor(event.currentTarget.scrollTop / step) * step)}
      data-testid={testId}
    >
      <div className="windowed-canvas" style={{ height: fullHeight }} role="list" aria-label={label}>
        {lines}
      </div>
    </div>
  );
}

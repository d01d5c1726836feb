import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { lineAtOffset, lineOffsets, measuredWindow } from './measuredLines';
import type { WindowedListProps } from './WindowedList';

const DEFAULT_MAX_HEIGHT = 648;
// Drawn lines kept for reuse while the list's lines keep their meaning.
const KEPT_LINES = 400;

/**
 * The windowed list for lines of their own heights (see `WindowedList`).
 * Heights are kept by line key, so a line keeps its measured height when a
 * filter moves it to another index.
 */
export function MeasuredWindowedList({
  count,
  lineHeight,
  estimateLineHeight,
  maxHeight = DEFAULT_MAX_HEIGHT,
  lineKey,
  renderLine,
  lineClass,
  className,
  label,
  testId,
}: WindowedListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLDivElement>(null);
  const heights = useRef(new Map<string, number>());
  const [measuredVersion, setMeasuredVersion] = useState(0);
  const step = 6 * lineHeight;
  const [stepTop, setStepTop] = useState(0);

  // Each line's height, looked up (or estimated) once per list; a measurement
  // then changes only its own line's entry, and the offsets are plain sums.
  const sizes = useMemo(() => {
    const known = heights.current;
    const list = new Float64Array(count);
    for (let index = 0; index < count; index += 1) list[index] = known.get(lineKey(index)) ?? estimateLineHeight?.(index) ?? lineHeight;
    return list;
  }, [count, lineKey, estimateLineHeight, lineHeight]);
  const offsets = useMemo(() => {
    void measuredVersion;
    return lineOffsets(count, (index) => sizes[index]);
  }, [count, sizes, measuredVersion]);
  const fullHeight = offsets[count];
  const viewport = Math.min(fullHeight, maxHeight);
  const { first, end } = measuredWindow(offsets, stepTop, viewport + step);

  // A drawn line's content is handed back as the same element while its key
  // and the render function stay, so moving a line only moves its box.
  const drawn = useMemo(() => new Map<string, ReactNode>(), [lineKey, renderLine]);
  if (drawn.size > KEPT_LINES) drawn.clear();
  const lines: ReactNode[] = [];
  for (let index = first; index < end; index += 1) {
    const key = lineKey(index);
    let content = drawn.get(key);
    if (content === undefined) {
      content = renderLine(index);
      drawn.set(key, content);
    }
    lines.push(
      <div
        key={key}
        data-line-key={key}
        data-line-index={index}
        className={lineClass ? `windowed-line measured ${lineClass(index)}` : 'windowed-line measured'}
        style={{ top: offsets[index] }}
        role="listitem"
      >
        {content}
      </div>,
    );
  }

  // The view keeps its place when lines above it change height: the line at
  // the top stays where it was on screen.
  const placed = useRef({ offsets, count });
  useLayoutEffect(() => {
    const before = placed.current;
    placed.current = { offsets, count };
    const box = scroller.current;
    if (!box || before.count !== count || before.offsets === offsets || box.scrollTop === 0) return;
    const anchor = lineAtOffset(before.offsets, box.scrollTop);
    const moved = offsets[anchor] - before.offsets[anchor];
    if (Math.abs(moved) >= 1) box.scrollTop += moved;
  }, [offsets, count]);

  // The list the measurements are for (they arrive after it was drawn).
  const current = useRef({ sizes, lineKey });
  current.current = { sizes, lineKey };
  const measure = useCallback((entries: readonly { target: Element }[]) => {
    let changed = false;
    const { sizes: list, lineKey: keyOf } = current.current;
    for (const { target } of entries) {
      const { lineKey: key, lineIndex } = (target as HTMLElement).dataset;
      const height = (target as HTMLElement).offsetHeight;
      // Nothing laid out (a hidden page) tells nothing.
      if (key === undefined || height <= 0) continue;
      heights.current.set(key, height);
      const index = Number(lineIndex);
      if (index < list.length && keyOf(index) === key && list[index] !== height) {
        list[index] = height;
        changed = true;
      }
    }
    if (changed) setMeasuredVersion((version) => version + 1);
  }, []);

  // Each drawn line is watched while it is in the page, and no longer.
  const observer = useMemo(() => (typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : undefined), [measure]);
  const watched = useRef(new Set<Element>());
  useLayoutEffect(() => {
    if (!observer || !canvas.current) return;
    const now = new Set<Element>(canvas.current.children);
    for (const element of watched.current) if (!now.has(element)) observer.unobserve(element);
    for (const element of now) if (!watched.current.has(element)) observer.observe(element);
    watched.current = now;
  });
  useLayoutEffect(
    () => () => {
      observer?.disconnect();
      watched.current = new Set();
    },
    [observer],
  );

  return (
    <div
      ref={scroller}
      className={className ? `windowed-scroll ${className}` : 'windowed-scroll'}
      // Heights are measured in whole pixels: a list that fits must not offer a
      // scroll bar for the fraction of a pixel its zoomed lines may add.
      style={{ height: viewport, overflowY: fullHeight > maxHeight ? 'auto' : 'hidden' }}
      onScroll={(event) => setStepTop(Math.floor(event.currentTarget.scrollTop / step) * step)}
      data-testid={testId}
    >
      <div ref={canvas} className="windowed-canvas" style={{ height: fullHeight }} role="list" aria-label={label}>
        {lines}
      </div>
    </div>
  );
}

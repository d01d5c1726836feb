import { useCallback, useMemo, type ReactNode } from 'react';
import { WindowedList } from '../windowed';

// The list's own height before it scrolls: about five rows.
const LOG_WINDOW_HEIGHT = 560;

interface LogWindowProps<T extends { id: string }> {
  records: readonly T[];
  /** One record's row; keep it stable (memoised) while the rows keep their look. */
  renderRecord: (record: T) => ReactNode;
  /** A row's height before it is drawn, in CSS pixels. */
  estimateHeight: (record: T) => number;
  label: string;
  className?: string;
}

/**
 * A log's rows, newest first: only the rows in view (and a few either side)
 * are in the page, each as tall as its text. Leaving the log lets them all go.
 */
export function LogWindow<T extends { id: string }>({ records, renderRecord, estimateHeight, label, className }: LogWindowProps<T>) {
  const lineKey = useCallback((index: number) => records[index].id, [records]);
  const renderLine = useCallback((index: number) => renderRecord(records[index]), [records, renderRecord]);
  // Each record's estimate is worked out once, not again for every filter or save.
  const estimates = useMemo(() => new WeakMap<T, number>(), [estimateHeight]);
  const estimate = useCallback(
    (index: number) => {
      const record = records[index];
      let height = estimates.get(record);
      if (height === undefined) {
        height = estimateHeight(record);
        estimates.set(record, height);
      }
      return height;
    },
    [records, estimates, estimateHeight],
  );
  return (
    <WindowedList
      measured
      count={records.length}
      lineHeight={96}
      estimateLineHeight={estimate}
      maxHeight={LOG_WINDOW_HEIGHT}
      lineKey={lineKey}
      renderLine={renderLine}
      className={className ? `log-window ${className}` : 'log-window'}
      label={label}
    />
  );
}

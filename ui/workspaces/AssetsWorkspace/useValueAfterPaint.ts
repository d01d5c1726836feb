import { startTransition, useEffect, useState } from 'react';

/**
 * `value`, taken on only after the frame that shows its change has been
 * painted, as a low-priority update: a field shows each key at once, and the
 * work that follows the key (filtering 120,000 rows) never holds up that
 * paint. Changes within one frame are taken together.
 */
export function useValueAfterPaint<T>(value: T): T {
  const [taken, setTaken] = useState(value);
  useEffect(() => {
    if (Object.is(value, taken)) return undefined;
    let timer = 0;
    const frame = window.requestAnimationFrame(() => {
      timer = window.setTimeout(() => startTransition(() => setTaken(value)), 0);
    });
    return () => {
      window.cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [value, taken]);
  return taken;
}

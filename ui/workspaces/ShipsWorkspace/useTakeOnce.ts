import { useLayoutEffect, useRef, useState } from 'react';

/**
 * Takes a one-shot hand-off once per opening of a view and keeps what it got.
 * Development's double-run effects reuse the kept value instead of taking again;
 * the layout effect lands it before the first paint.
 */
export function useTakeOnce<T>(take: () => T): { taken: boolean; value: T | undefined } {
  const kept = useRef<{ value: T } | null>(null);
  const [state, setState] = useState<{ taken: boolean; value: T | undefined }>({ taken: false, value: undefined });
  useLayoutEffect(() => {
    if (kept.current === null) kept.current = { value: take() };
    setState({ taken: true, value: kept.current.value });
    // Taken at opening only.
  }, []);
  return state;
}

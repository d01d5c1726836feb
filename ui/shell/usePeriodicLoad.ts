import { useEffect, useRef, useState } from 'react';

/** Open workspaces re-read live data at once and then on this period. */
export const WORKSPACE_REFRESH_MS = 300_000;

export interface PeriodicLoadState<T> {
  value: T | undefined;
  /** True once the first read has finished, well or badly. */
  settled: boolean;
}

/**
 * Runs `load(key)` at once and every 300 seconds while `key` is set. On a
 * failure `clear` drops the earlier value, `keep` leaves it in place. Results
 * that arrive after the view closed, or after a newer read finished, are dropped.
 */
export function usePeriodicLoad<T>(
  key: string | null,
  load: (key: string) => Promise<T>,
  onFailure: 'clear' | 'keep',
): PeriodicLoadState<T> {
  const [state, setState] = useState<PeriodicLoadState<T>>({ value: undefined, settled: false });
  const loadRef = useRef(load);
  loadRef.current = load;

  useEffect(() => {
    if (key === null) return undefined;
    let open = true;
    let started = 0;
    let applied = 0;
    const run = () => {
      const ticket = ++started;
      let pending: Promise<T>;
      try {
        pending = Promise.resolve(loadRef.current(key));
      } catch (error) {
        pending = Promise.reject(error);
      }
      pending.then(
        (value) => {
          if (!open || ticket < applied) return;
          applied = ticket;
          setState({ value, settled: true });
        },
        () => {
          if (!open || ticket < applied) return;
          applied = ticket;
          setState((previous) => ({ value: onFailure === 'clear' ? undefined : previous.value, settled: true }));
        },
      );
    };
    run();
    const timer = window.setInterval(run, WORKSPACE_REFRESH_MS);
    return () => {
      open = false;
      window.clearInterval(timer);
    };
  }, [key, onFailure]);

  return state;
}

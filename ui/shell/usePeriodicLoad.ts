import { useState } from 'react';
import { useKeyedRepeatingRead, WORKSPACE_REFRESH_MS } from './useRepeatingRead';

export { WORKSPACE_REFRESH_MS };

export interface PeriodicLoadState<T> {
  value: T | undefined;
  /** True once the first read has finished, well or badly. */
  settled: boolean;
}

/**
 * Keeps the answer of `load(key)`, read at once and every 300 seconds while
 * `key` is set (see useKeyedRepeatingRead for skipping and late answers). On a
 * failure `clear` drops the earlier value, `keep` leaves it in place.
 */
export function usePeriodicLoad<T>(
  key: string | null,
  load: (key: string) => Promise<T>,
  onFailure: 'clear' | 'keep',
): PeriodicLoadState<T> {
  const [state, setState] = useState<PeriodicLoadState<T>>({ value: undefined, settled: false });
  useKeyedRepeatingRead(
    key,
    load,
    (value) => setState({ value, settled: true }),
    () => setState((previous) => ({ value: onFailure === 'clear' ? undefined : previous.value, settled: true })),
  );
  return state;
}

import { useEffect, useRef } from 'react';

/**
 * Runs `read(key)` whenever `key` changes (and on opening). Only the answer
 * for the current key is delivered: one that arrives after the key moved on,
 * or after the view closed, is dropped. An undefined key reads nothing.
 */
export function useLatestRead<K, T>(
  key: K | undefined,
  read: (key: K) => Promise<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
): void {
  const handlers = useRef({ read, onResult, onFailure });
  handlers.current = { read, onResult, onFailure };

  useEffect(() => {
    if (key === undefined) return undefined;
    let current = true;
    handlers.current.read(key).then(
      (value) => current && handlers.current.onResult(value),
      (error: unknown) => current && handlers.current.onFailure(error),
    );
    return () => {
      current = false;
    };
  }, [key]);
}

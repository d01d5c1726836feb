import { useEffect, useRef } from 'react';

/**
 * Runs `read` at once and then every `intervalMs` while the view is open. A
 * tick that comes while a read is still running is skipped; results that
 * arrive after the view closed are dropped.
 */
export function useRepeatingRead<T>(
  read: () => Promise<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
  intervalMs = 300_000,
): void {
  const handlers = useRef({ read, onResult, onFailure });
  handlers.current = { read, onResult, onFailure };

  useEffect(() => {
    let open = true;
    let running = false;
    const tick = () => {
      if (running) return;
      running = true;
      handlers.current
        .read()
        .then(
          (value) => open && handlers.current.onResult(value),
          (error: unknown) => open && handlers.current.onFailure(error),
        )
        .finally(() => {
          running = false;
        });
    };
    tick();
    const timer = setInterval(tick, intervalMs);
    return () => {
      open = false;
      clearInterval(timer);
    };
  }, [intervalMs]);
}

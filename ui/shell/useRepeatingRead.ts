import { useEffect, useRef } from 'react';

/** Open workspaces re-read live data at once and then on this period. */
export const WORKSPACE_REFRESH_MS = 300_000;

/** Reads without a key of their own share this one, so they run while the view is open. */
const UNKEYED = '';

/**
 * Runs `read(key)` at once and then every `intervalMs` while the view is open
 * and `key` is not null; a new key starts over. Two rules keep answers in order:
 * a tick that comes while a read is still running is skipped, so slow reads do
 * not pile up; and every answer carries a ticket, so one that arrives after the
 * view closed, after the key changed, or after a newer answer was applied is
 * dropped.
 */
export function useKeyedRepeatingRead<T>(
  key: string | null,
  read: (key: string) => Promise<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
  intervalMs = WORKSPACE_REFRESH_MS,
): void {
  const handlers = useRef({ read, onResult, onFailure });
  handlers.current = { read, onResult, onFailure };
  // Tickets count across keys, so an answer for an earlier key is always older.
  const tickets = useRef({ started: 0, applied: 0 });

  useEffect(() => {
    if (key === null) return undefined;
    let running = false;
    const current = (ticket: number) => ticket > tickets.current.applied;
    const tick = () => {
      if (running) return;
      running = true;
      const ticket = ++tickets.current.started;
      let pending: Promise<T>;
      try {
        pending = Promise.resolve(handlers.current.read(key));
      } catch (error) {
        pending = Promise.reject(error);
      }
      pending
        .then(
          (value) => {
            if (!current(ticket)) return;
            tickets.current.applied = ticket;
            handlers.current.onResult(value);
          },
          (error: unknown) => {
            if (!current(ticket)) return;
            tickets.current.applied = ticket;
            handlers.current.onFailure(error);
          },
        )
        .finally(() => {
          running = false;
        });
    };
    tick();
    const timer = window.setInterval(tick, intervalMs);
    return () => {
      window.clearInterval(timer);
      // Anything still running for this key is now older than the next key's first read.
      tickets.current.applied = Math.max(tickets.current.applied, tickets.current.started);
    };
  }, [key, intervalMs]);
}

/** The same repeating read for views whose read takes no key. */
export function useRepeatingRead<T>(
  read: () => Promise<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
  intervalMs = WORKSPACE_REFRESH_MS,
): void {
  useKeyedRepeatingRead(UNKEYED, () => read(), onResult, onFailure, intervalMs);
}

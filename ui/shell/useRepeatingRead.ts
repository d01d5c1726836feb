// The one way a view re-reads live data: at once, then on a period while it is
// open. Every periodic read of a workspace goes through useKeyedRepeatingRead.
import { useCallback, useEffect, useRef, useState } from 'react';

/** Open workspaces re-read live data at once and then on this period. */
export const WORKSPACE_REFRESH_MS = 300_000;

/** Reads without a key of their own share this one, so they run while the view is open. */
const UNKEYED = '';

/**
 * A read of `key`. `isCurrent` tells a read of several steps whether its
 * answer would still be applied, so it can show a step's result early or stop.
 */
export type RepeatingReader<T> = (key: string, isCurrent: () => boolean) => Promise<T>;

export interface RepeatingRead {
  /** Reads now (a refresh button), unless a read is already running. */
  readNow(): void;
}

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
  read: RepeatingReader<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
  intervalMs = WORKSPACE_REFRESH_MS,
): RepeatingRead {
  const handlers = useRef({ read, onResult, onFailure });
  handlers.current = { read, onResult, onFailure };
  // Tickets count across keys, so an answer for an earlier key is always older.
  const tickets = useRef({ started: 0, applied: 0 });
  const tickNow = useRef<() => void>(() => undefined);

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
        pending = Promise.resolve(handlers.current.read(key, () => current(ticket)));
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
    tickNow.current = tick;
    tick();
    const timer = window.setInterval(tick, intervalMs);
    return () => {
      window.clearInterval(timer);
      tickNow.current = () => undefined;
      // Anything still running for this key is now older than the next key's first read.
      tickets.current.applied = Math.max(tickets.current.applied, tickets.current.started);
    };
  }, [key, intervalMs]);

  const readNow = useCallback(() => tickNow.current(), []);
  return { readNow };
}

/** The same repeating read for views whose read takes no key. */
export function useRepeatingRead<T>(
  read: (isCurrent: () => boolean) => Promise<T>,
  onResult: (value: T) => void,
  onFailure: (error: unknown) => void,
  intervalMs = WORKSPACE_REFRESH_MS,
): RepeatingRead {
  return useKeyedRepeatingRead(UNKEYED, (_key, isCurrent) => read(isCurrent), onResult, onFailure, intervalMs);
}

export interface PeriodicLoadState<T> {
  value: T | undefined;
  /** True once the first read has finished, well or badly. */
  settled: boolean;
  /** The last read's error while it failed; absent after a read that succeeded. */
  failure?: unknown;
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
    (current) => load(current),
    (value) => setState({ value, settled: true }),
    (failure) => setState((previous) => ({ value: onFailure === 'clear' ? undefined : previous.value, settled: true, failure })),
  );
  return state;
}

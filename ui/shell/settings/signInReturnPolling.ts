import { takeSsoCallback } from '../../core/host/commands';

export const SIGN_IN_POLL_INTERVAL_MS = 500;
export const SIGN_IN_POLL_LIMIT_MS = 300_000;

let stopCurrent: (() => void) | null = null;

/**
 * Asks the host for a captured browser return every 500 ms for at most 300 seconds, then calls
 * `onGiveUp`. The host holds one return slot, so a newer attempt's polling replaces the older one.
 */
export function pollForSignInReturn(onReturn: (url: string) => void, onGiveUp: () => void = () => undefined): void {
  stopSignInPolling();
  const startedAt = Date.now();
  let taking = false;
  let stopped = false;

  const stop = () => {
    stopped = true;
    window.clearInterval(timer);
    if (stopCurrent === stop) stopCurrent = null;
  };

  const tick = async () => {
    if (Date.now() - startedAt >= SIGN_IN_POLL_LIMIT_MS) {
      stop();
      onGiveUp();
      return;
    }
    if (taking) return; // the previous take is still on its way back
    taking = true;
    try {
      const url = await takeSsoCallback();
      if (!stopped && url) {
        stop();
        onReturn(url);
      }
    } catch {
      // A failed poll is retried on the next tick.
    } finally {
      taking = false;
    }
  };

  const timer = window.setInterval(() => void tick(), SIGN_IN_POLL_INTERVAL_MS);
  stopCurrent = stop;
}

export function stopSignInPolling(): void {
  stopCurrent?.();
}

export function isPollingForSignInReturn(): boolean {
  return stopCurrent !== null;
}

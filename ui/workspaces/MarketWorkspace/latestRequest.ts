// Keeps only the newest of overlapping loads: an answer to an older request is
// dropped, and the busy flag ends when the newest request ends.

export interface LatestRequests {
  run<T>(work: () => Promise<T>, deliver: (value: T) => void, onSettled: () => void): Promise<void>;
  close(): void;
}

export function createLatestRequests(): LatestRequests {
  let latest = 0;
  let closed = false;
  return {
    async run(work, deliver, onSettled) {
      latest += 1;
      const mine = latest;
      try {
        const value = await work();
        if (!closed && mine === latest) deliver(value);
      } catch {
        // The price source never fails; anything else keeps the last answer.
      } finally {
        if (!closed && mine === latest) onSettled();
      }
    },
    close() {
      closed = true;
    },
  };
}

// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLatestRead } from './useLatestRead';
import { useRepeatingRead } from './useRepeatingRead';

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useRepeatingRead', () => {
  it('reads at once and every interval, skipping a tick while a read runs, and drops results after closing', async () => {
    const pending: ReturnType<typeof deferred<number>>[] = [];
    const read = vi.fn(() => {
      const next = deferred<number>();
      pending.push(next);
      return next.promise;
    });
    const results: number[] = [];
    const { unmount } = renderHook(() => useRepeatingRead(read, (value) => results.push(value), () => undefined, 1000));
    expect(read).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(read).toHaveBeenCalledTimes(1); // the first read is still running
    await act(async () => pending[0].resolve(1));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(read).toHaveBeenCalledTimes(2);
    unmount();
    await act(async () => pending[1].resolve(2));
    expect(results).toEqual([1]);
  });
});

describe('useLatestRead', () => {
  it('delivers only the answer for the current key', async () => {
    const answers = new Map([
      ['a', deferred<string>()],
      ['b', deferred<string>()],
    ]);
    const results: string[] = [];
    const { rerender } = renderHook(({ key }) => useLatestRead(key, (k: string) => answers.get(k)!.promise, (v) => results.push(v), () => undefined), {
      initialProps: { key: 'a' },
    });
    rerender({ key: 'b' });
    await act(async () => answers.get('b')!.resolve('for b'));
    await act(async () => answers.get('a')!.resolve('for a'));
    expect(results).toEqual(['for b']);
  });
});

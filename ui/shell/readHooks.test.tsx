// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLatestRead } from './useLatestRead';
import { useKeyedRepeatingRead, useRepeatingRead, WORKSPACE_REFRESH_MS } from './useRepeatingRead';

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

describe('useKeyedRepeatingRead', () => {
  // Each case switches from key a to key b while a's read is still out, then
  // settles the reads in the given order: only b's answer may be applied.
  it.each([
    ['the old key answers last', ['b', 'a']],
    ['the old key answers first', ['a', 'b']],
  ] as const)('drops an answer for a key no longer shown when %s', async (_, order) => {
    const answers = new Map([
      ['a', deferred<string>()],
      ['b', deferred<string>()],
    ]);
    const results: string[] = [];
    const { rerender } = renderHook(
      ({ key }) => useKeyedRepeatingRead(key, (k) => answers.get(k)!.promise, (v) => results.push(v), () => undefined, 1000),
      { initialProps: { key: 'a' } },
    );
    rerender({ key: 'b' }); // b reads at once even though a's read is still running
    for (const key of order) await act(async () => answers.get(key)!.resolve(`for ${key}`));
    expect(results).toEqual(['for b']);
  });

  it('reads nothing without a key and turns a read that throws at once into a failure', async () => {
    const idle = vi.fn();
    renderHook(() => useKeyedRepeatingRead(null, idle, () => undefined, () => undefined));
    await act(async () => vi.advanceTimersByTime(WORKSPACE_REFRESH_MS));
    expect(idle).not.toHaveBeenCalled();

    const failures: unknown[] = [];
    const broken = vi.fn((): Promise<string> => {
      throw new Error('no pilot');
    });
    renderHook(() => useKeyedRepeatingRead('1', broken, () => undefined, (error) => failures.push(error), 1000));
    await act(async () => undefined);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(broken).toHaveBeenCalledTimes(2); // a throwing read does not block the next tick
    expect(failures).toHaveLength(2);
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

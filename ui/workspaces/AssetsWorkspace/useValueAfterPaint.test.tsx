// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, renderHook } from '@testing-library/react';
import { useValueAfterPaint } from './useValueAfterPaint';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('a value taken on after the paint', () => {
  it('keeps the old value through the frame, then takes the latest of the keys typed within it', async () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'] });
    const { result, rerender } = renderHook(({ value }) => useValueAfterPaint(value), { initialProps: { value: '' } });
    rerender({ value: 'r' });
    rerender({ value: 'ro' });
    expect(result.current).toBe('');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(40);
    });
    expect(result.current).toBe('ro');
  });
});

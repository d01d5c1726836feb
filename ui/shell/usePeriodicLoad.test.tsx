// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePeriodicLoad, WORKSPACE_REFRESH_MS } from './useRepeatingRead';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Probe({ id, load, policy }: { id: string | null; load: (key: string) => Promise<string>; policy: 'clear' | 'keep' }) {
  const state = usePeriodicLoad(id, load, policy);
  return <p>{`${state.settled ? 'settled' : 'waiting'}:${state.value ?? 'none'}`}</p>;
}

describe('usePeriodicLoad', () => {
  it.each([
    ['clear', 'settled:none'],
    ['keep', 'settled:first'],
  ] as const)('reads at once and every 300 s; a failure with %s leaves %s', async (policy, afterFailure) => {
    vi.useFakeTimers();
    const load = vi.fn().mockResolvedValueOnce('first').mockRejectedValueOnce(new Error('down'));
    const view = render(<Probe id="1" load={load} policy={policy} />);
    await act(async () => undefined);
    expect(view.container.textContent).toBe('settled:first');
    await act(async () => vi.advanceTimersByTime(WORKSPACE_REFRESH_MS));
    expect(load).toHaveBeenCalledTimes(2);
    expect(view.container.textContent).toBe(afterFailure);
    view.unmount();
    await act(async () => vi.advanceTimersByTime(WORKSPACE_REFRESH_MS * 3));
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('reads nothing without a key and keeps the answer for the key now shown', async () => {
    const idle = vi.fn();
    render(<Probe id={null} load={idle} policy="clear" />);
    expect(idle).not.toHaveBeenCalled();
    cleanup();

    const finishers = new Map<string, (value: string) => void>();
    const load = vi.fn((key: string) => new Promise<string>((resolve) => finishers.set(key, resolve)));
    const view = render(<Probe id="1" load={load} policy="clear" />);
    view.rerender(<Probe id="2" load={load} policy="clear" />);
    await act(async () => finishers.get('2')!('newer'));
    await act(async () => finishers.get('1')!('older'));
    expect(view.container.textContent).toBe('settled:newer');
  });
});

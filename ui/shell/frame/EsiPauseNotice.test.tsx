// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { clearEsiErrorLimit, noteErrorLimit } from '../../core/host/esiErrorLimit';
import { EsiPauseNotice } from './EsiPauseNotice';

describe('ESI pause notice', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(Date.UTC(2026, 11, 15, 12, 0, 0));
    clearEsiErrorLimit();
  });
  afterEach(() => {
    cleanup();
    clearEsiErrorLimit();
    vi.useRealTimers();
  });

  it('appears when the limit is spent, counts down, and goes at the reset', () => {
    render(<EsiPauseNotice />);
    expect(screen.queryByRole('status')).toBeNull();

    act(() => noteErrorLimit({ status: 420, errorLimitRemaining: '0', errorLimitReset: '3' }));
    expect(screen.getByRole('status').textContent).toBe(
      'ESI error limit reached. Requests are paused until CCP resets it. Requests resume in 3 seconds.',
    );
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.getByRole('status').textContent).toContain('Requests resume in 1 second.');
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.queryByRole('status')).toBeNull();
  });
});

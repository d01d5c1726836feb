import { describe, expect, it } from 'vitest';
import { dataTime, refreshFailedLine } from './refreshFailed';

const EARLY = '2026-12-14T10:00:00.000Z';
const LATE = '2026-12-14T16:30:00.000Z';

describe('refresh failed line', () => {
  it('says nothing while every read is current', () => {
    expect(refreshFailedLine([{ fetchedAt: LATE }, undefined])).toBeNull();
  });

  it.each([
    ['a 503', 'ESI returned 503.', 'Refresh failed: ESI returned 503.'],
    [
      'a spent error limit',
      'ESI error limit reached. Requests are paused until CCP resets it.',
      'Refresh failed: ESI error limit reached. Requests are paused until CCP resets it.',
    ],
  ])('names the failure of %s and the date and time of the data shown', (_label, failure, start) => {
    expect(refreshFailedLine([{ fetchedAt: LATE, refreshFailure: failure }])).toBe(`${start} Showing data from ${dataTime(LATE)}.`);
  });

  it('gives one line: the first failure, with the oldest data shown', () => {
    const line = refreshFailedLine([
      { fetchedAt: LATE, refreshFailure: 'ESI returned 503.' },
      { fetchedAt: LATE },
      { fetchedAt: EARLY, refreshFailure: 'ESI asked ORVELLA to slow down.' },
    ]);
    expect(line).toBe(`Refresh failed: ESI returned 503. Showing data from ${dataTime(EARLY)}.`);
  });

  it('shows a date, not only a time of day', () => {
    expect(dataTime(EARLY)).toBe(new Date(EARLY).toLocaleString());
    expect(dataTime(EARLY)).toMatch(/2026/);
  });
});

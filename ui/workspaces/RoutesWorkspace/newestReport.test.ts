import { describe, expect, it } from 'vitest';
import { newestReport, NO_REPORT_TEXT } from './newestReport';

describe('newest report line', () => {
  it.each([
    ['a time read from ESI', { reportedPvpLosses: 3, newestLossAt: '2026-12-15T11:30:00Z', newestLossNote: null }, { at: '2026-12-15T11:30:00Z' }],
    ['losses whose newest time could not be read', { reportedPvpLosses: 3, newestLossAt: null, newestLossNote: 'CCP ESI returned 503 for the newest report\'s killmail, so its time is unknown.' },
      { text: 'CCP ESI returned 503 for the newest report\'s killmail, so its time is unknown.' }],
    ['losses without a time or a reason (an older stored record)', { reportedPvpLosses: 1, newestLossAt: null, newestLossNote: null }, { text: 'The newest report\'s time is unknown.' }],
    ['no player losses', { reportedPvpLosses: 0, newestLossAt: null, newestLossNote: null }, { text: NO_REPORT_TEXT }],
  ])('gives %s', (_case, record, expected) => {
    expect(newestReport(record)).toEqual(expected);
  });
});

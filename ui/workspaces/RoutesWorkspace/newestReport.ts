// What the community box says under "Newest report". zKillboard's list gives
// no times; the newest player loss's time comes from CCP's killmail, and when
// that read failed the count still stands: the box says why the time is
// missing, never that no report exists.
import type { SystemCommunityActivity } from '../../core/activity/routeRisk';

export const NO_REPORT_TEXT = 'No report returned in this window';
const TIME_UNKNOWN_TEXT = 'The newest report\'s time is unknown.';

export type NewestReport = { at: string } | { text: string };

export function newestReport(record: Pick<SystemCommunityActivity, 'reportedPvpLosses' | 'newestLossAt' | 'newestLossNote'>): NewestReport {
  if (record.newestLossAt) return { at: record.newestLossAt };
  if (record.reportedPvpLosses > 0) return { text: record.newestLossNote ?? TIME_UNKNOWN_TEXT };
  return { text: NO_REPORT_TEXT };
}

// The one line a view adds when a refresh failed and stored data stands in:
// the stored data stays, and the player learns that it is not current and why.

export interface RefreshedRead {
  /** Set only when the live read failed and a stored answer is shown. */
  refreshFailure?: string;
  fetchedAt: string;
}

/** The stored answer's time as the player reads it: date and time of day. */
export function dataTime(iso: string): string {
  const time = Date.parse(iso);
  return Number.isFinite(time) ? new Date(time).toLocaleString() : iso;
}

/**
 * "Refresh failed: <why>. Showing data from <date and time>." for the first
 * read that failed, with the oldest time of those shown; null when none failed.
 */
export function refreshFailedLine(reads: readonly (RefreshedRead | undefined)[]): string | null {
  const failed = reads.filter((read): read is RefreshedRead & { refreshFailure: string } => read?.refreshFailure !== undefined);
  if (failed.length === 0) return null;
  const why = failed[0].refreshFailure.trim().replace(/[.!]+$/, '');
  const times = failed.map((read) => Date.parse(read.fetchedAt)).filter(Number.isFinite);
  const shown = times.length > 0 ? new Date(Math.min(...times)).toISOString() : failed[0].fetchedAt;
  return `Refresh failed: ${why}. Showing data from ${dataTime(shown)}.`;
}

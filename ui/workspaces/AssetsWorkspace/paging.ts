// Rows of an open inventory group are shown 25 at a time.
export const PAGE_SIZE = 25;

export interface GroupPage {
  shown: number;
  remaining: number;
}

export function groupPage(total: number, rowCount: number | undefined): GroupPage {
  const shown = Math.min(total, Math.max(0, rowCount ?? PAGE_SIZE));
  return { shown, remaining: total - shown };
}

const counts = new Intl.NumberFormat();

export function moreButtonText(remaining: number): string {
  return `SHOW 25 MORE · ${counts.format(remaining)} REMAINING`;
}

export function plural(count: number, one: string, many: string): string {
  return count === 1 ? one : many;
}

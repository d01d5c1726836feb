// Rows of an open inventory group are shown 25 at a time.
export const PAGE_SIZE = 25;

const counts = new Intl.NumberFormat();

export function moreButtonText(remaining: number): string {
  return `SHOW 25 MORE · ${counts.format(remaining)} REMAINING`;
}

export function plural(count: number, one: string, many: string): string {
  return count === 1 ? one : many;
}

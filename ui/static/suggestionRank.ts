// The one ranking rule behind every suggestion list (systems and item names):
// the exact name (any case) first, then names that start with the text, then
// names that merely contain it. Within a rank the caller's own order decides.

/** 0 exact, 1 starts with, 2 contains, -1 no match; both sides already lower-cased. */
export function matchRank(lowerName: string, needle: string): number {
  if (lowerName === needle) return 0;
  if (lowerName.startsWith(needle)) return 1;
  return lowerName.includes(needle) ? 2 : -1;
}

/**
 * The indices of the best `limit` matches among `count` entries, best first.
 * `lowerNameAt(i)` gives entry i's lower-cased name; `before(a, b)` orders two
 * entries of the same rank (negative when a comes first) and must be total.
 * Keeps only the best `limit` as it goes, so no full sort of every match.
 */
export function rankedMatches(
  count: number,
  lowerNameAt: (index: number) => string,
  needle: string,
  limit: number,
  before: (a: number, b: number) => number,
): number[] {
  const best: number[] = [];
  const ranks: number[] = [];
  if (needle === '' || !(limit > 0)) return best;
  const comesFirst = (rankA: number, a: number, rankB: number, b: number) =>
    rankA !== rankB ? rankA - rankB : before(a, b);
  for (let i = 0; i < count; i += 1) {
    const rank = matchRank(lowerNameAt(i), needle);
    if (rank < 0) continue;
    if (best.length === limit && comesFirst(ranks[limit - 1], best[limit - 1], rank, i) <= 0) continue;
    let at = best.length === limit ? limit - 1 : best.length;
    while (at > 0 && comesFirst(rank, i, ranks[at - 1], best[at - 1]) < 0) {
      best[at] = best[at - 1];
      ranks[at] = ranks[at - 1];
      at -= 1;
    }
    best[at] = i;
    ranks[at] = rank;
  }
  return best;
}

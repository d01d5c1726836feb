// The locale-aware name order used for every by-name list: letter case and the
// straight/typographic quote difference only break ties, punctuation sorts
// before digits before letters, digit runs compare character by character.
// Exact ties fall back to code units so the order is total.
const collator = new Intl.Collator('en', { usage: 'sort', sensitivity: 'variant', numeric: false, ignorePunctuation: false });

export function compareNames(a: string, b: string): number {
  return collator.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);
}

// Large quantities in compact en-US notation with at most one fraction digit: 740, 470K, 103.2M.
const compact = new Intl.NumberFormat('en-US', { notation: 'compact', maximumFractionDigits: 1 });

export function formatCompactNumber(value: number): string {
  return Number.isFinite(value) ? compact.format(value) : 'UNAVAILABLE';
}

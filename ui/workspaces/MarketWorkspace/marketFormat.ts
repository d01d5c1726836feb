// MARKET figures: ISK prices in en-US grouping with at most two fraction
// digits, volumes in the user's locale grouping. IDs are never grouped.
const isk = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });
const volume = new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 });

export function formatIsk(price: number): string {
  return `${isk.format(price)} ISK`;
}

export function formatVolume(value: number): string {
  return volume.format(value);
}

/** The sentence for an order book read only in part, or null when every page was read. */
export function pageCapNote({ pagesRead, pagesTotal }: { pagesRead: number; pagesTotal: number }): string | null {
  if (pagesRead >= pagesTotal) return null;
  return `CCP ESI lists ${pagesTotal} pages of orders for this item; ORVELLA read the first ${pagesRead}, so better prices may sit in the rest.`;
}

/** Local time of day of an ISO time, or "—" when it does not parse. */
export function formatTimeOfDay(iso: string): string {
  const time = Date.parse(iso);
  return Number.isNaN(time) ? '—' : new Date(time).toLocaleTimeString();
}

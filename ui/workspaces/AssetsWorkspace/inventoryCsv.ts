// The filtered inventory as CSV (RFC 4180: commas, CRLF lines, quotes doubled
// inside quoted cells). A text cell that a spreadsheet would run as a formula
// (starting with =, +, -, @, a tab or a carriage return) is neutralised with a
// leading apostrophe and quoted.

export const CSV_HEADER = [
  'Place',
  'Path',
  'Item',
  'Quantity',
  'Kind',
  'Type ID',
  'Item ID',
  'Unit price (ISK)',
  'Value (ISK)',
] as const;

export interface CsvRow {
  place: string;
  path: string;
  item: string;
  quantity: number | null;
  kind: string;
  typeId: number;
  itemId: number | null;
  unitPrice: number | undefined;
  value: number | undefined;
}

const FORMULA_START = /^[=+\-@\t\r]/;
const NEEDS_QUOTES = /[",\r\n]/;

export function csvText(cell: string): string {
  const safe = FORMULA_START.test(cell) ? `'${cell}` : cell;
  return NEEDS_QUOTES.test(safe) || safe !== cell ? `"${safe.replace(/"/g, '""')}"` : safe;
}

// Numbers are written plainly (no grouping, a dot for decimals) and never
// neutralised: only our own figures reach these cells.
function csvNumber(value: number | null | undefined, decimals = 0): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return '';
  return decimals === 0 ? String(Math.round(value)) : value.toFixed(decimals);
}

export function csvLine(row: CsvRow): string {
  return [
    csvText(row.place),
    csvText(row.path),
    csvText(row.item),
    csvNumber(row.quantity),
    csvText(row.kind),
    csvNumber(row.typeId),
    csvNumber(row.itemId),
    csvNumber(row.unitPrice, 2),
    csvNumber(row.value, 2),
  ].join(',');
}

export function inventoryCsv(rows: Iterable<CsvRow>): string {
  const lines = [CSV_HEADER.map(csvText).join(',')];
  for (const row of rows) lines.push(csvLine(row));
  return `${lines.join('\r\n')}\r\n`;
}

/** "orvella-assets-orrin-kael-2026-12-15.csv" */
export function csvFileName(pilotName: string, now: Date): string {
  const pilot = pilotName.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'pilot';
  return `orvella-assets-${pilot}-${now.toISOString().slice(0, 10)}.csv`;
}

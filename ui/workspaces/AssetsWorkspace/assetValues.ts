// What the assets are worth at CCP's estimated prices: quantity × the type's
// price for each row. A row without a price (no price for its type, no
// quantity, or a blueprint copy, which the market does not price) counts as
// "no price" and adds nothing.
import type { AssetTable } from '../../core/esi/assetTable';

export interface ValueSum {
  /** ISK over the rows that have a price */
  value: number;
  /** rows that have none */
  unpriced: number;
}

const valuesOfTables = new WeakMap<AssetTable, { priceOf: (typeId: number) => number | undefined; values: Float64Array }>();

/** `rowValues`, kept with the table for the same price list, so a visit does not work them out again. */
export function rowValuesOf(table: AssetTable, priceOf: (typeId: number) => number | undefined): Float64Array {
  const kept = valuesOfTables.get(table);
  if (kept && kept.priceOf === priceOf) return kept.values;
  const values = rowValues(table, priceOf);
  valuesOfTables.set(table, { priceOf, values });
  return values;
}

/** Each row's value in ISK, NaN where it has no price; worked out once per table and price list. */
export function rowValues(table: AssetTable, priceOf: (typeId: number) => number | undefined): Float64Array {
  const values = new Float64Array(table.count);
  let lastType = Number.NaN;
  let lastPrice: number | undefined;
  for (let row = 0; row < table.count; row += 1) {
    const typeId = table.typeId(row);
    if (typeId !== lastType) {
      lastType = typeId;
      lastPrice = priceOf(typeId);
    }
    const quantity = table.quantity(row);
    values[row] =
      lastPrice === undefined || quantity === null || quantity < 0 || table.isBlueprintCopy(row) ? Number.NaN : lastPrice * quantity;
  }
  return values;
}

export function sumValues(values: Float64Array, rows: ArrayLike<number> | null): ValueSum {
  let value = 0;
  let unpriced = 0;
  const count = rows === null ? values.length : rows.length;
  for (let at = 0; at < count; at += 1) {
    const worth = values[rows === null ? at : rows[at]];
    if (Number.isNaN(worth)) unpriced += 1;
    else value += worth;
  }
  return { value, unpriced };
}

const compactIsk = new Intl.NumberFormat('en-US', { notation: 'compact', maximumFractionDigits: 1 });
const counts = new Intl.NumberFormat('en-US');

/** "≈ 1.2B ISK", or "NO PRICE" when nothing has one */
export function worthText({ value, unpriced }: ValueSum): string {
  return value === 0 && unpriced > 0 ? 'NO PRICE' : `≈ ${compactIsk.format(value)} ISK`;
}

/** "3 NO PRICE" beside a worth, or null when every record has a price (or none has) */
export function unpricedText({ value, unpriced }: ValueSum): string | null {
  return unpriced > 0 && value > 0 ? `${counts.format(unpriced)} NO PRICE` : null;
}

/** "≈ 1.2B ISK", "≈ 1.2B ISK · 3 NO PRICE", "NO PRICE" */
export function valueText(sum: ValueSum): string {
  const unpriced = unpricedText(sum);
  return unpriced === null ? worthText(sum) : `${worthText(sum)} · ${unpriced}`;
}

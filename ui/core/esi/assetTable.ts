// One pilot's assets as one packed table: the fields ORVELLA reads, column by
// column in typed arrays. Every workspace reads this one copy (the sync's
// memo holds it), the store keeps it in the same form, and only the few rows
// on screen ever become objects.
import { readPackedRows, type PackedColumn, type PackedRows } from '../storage/packedRows';

/** An ESI asset row, as ESI sends it. */
export interface EsiAssetRow {
  item_id: number;
  type_id: number;
  quantity: number;
  location_id: number;
  location_type: string;
  location_flag: string;
  is_singleton: boolean;
  is_blueprint_copy?: boolean;
  [field: string]: unknown;
}

const NUMBER_FIELDS = ['item_id', 'type_id', 'quantity', 'location_id'] as const;
const STRING_FIELDS = ['location_type', 'location_flag'] as const;
const BOOLEAN_FIELDS = ['is_singleton', 'is_blueprint_copy'] as const;

const ABSENT_WORD = 0xffffffff;
const NO_WORDS: readonly string[] = [];

interface Numbers {
  values: Float64Array;
  present?: Uint8Array;
}

interface Words {
  values: Uint32Array;
  words: readonly string[];
}

function columnOf(packed: PackedRows, key: string): PackedColumn | undefined {
  return packed.columns.find((column) => column.key === key);
}

export class AssetTable {
  readonly count: number;
  readonly packed: PackedRows;
  private readonly items: Numbers;
  private readonly types: Float64Array;
  private readonly quantities: Numbers;
  private readonly locations: Numbers;
  private readonly locationTypes: Words;
  private readonly flags: Words;
  private readonly singletons: Uint8Array | undefined;
  private readonly copies: Uint8Array | undefined;

  /** `packed` must hold a number column `type_id` with every row present. */
  constructor(packed: PackedRows) {
    this.count = packed.count;
    this.packed = packed;
    const numbers = (key: string): Numbers => {
      const column = columnOf(packed, key);
      return column?.kind === 'number'
        ? { values: column.values, present: column.present }
        : { values: new Float64Array(0), present: new Uint8Array(0) };
    };
    const words = (key: string): Words => {
      const column = columnOf(packed, key);
      return column?.kind === 'string' ? { values: column.values, words: column.words } : { values: new Uint32Array(0), words: NO_WORDS };
    };
    const flags = (key: string) => {
      const column = columnOf(packed, key);
      return column?.kind === 'boolean' ? column.values : undefined;
    };
    this.items = numbers('item_id');
    this.types = numbers('type_id').values;
    this.quantities = numbers('quantity');
    this.locations = numbers('location_id');
    this.locationTypes = words('location_type');
    this.flags = words('location_flag');
    this.singletons = flags('is_singleton');
    this.copies = flags('is_blueprint_copy');
  }

  private static number({ values, present }: Numbers, row: number): number | null {
    if (row >= values.length || (present !== undefined && present[row] !== 1)) return null;
    return values[row];
  }

  private static word({ values, words }: Words, row: number): string | undefined {
    const word = row < values.length ? values[row] : ABSENT_WORD;
    return word === ABSENT_WORD ? undefined : words[word];
  }

  typeId(row: number): number {
    return this.types[row];
  }

  itemId(row: number): number | null {
    return AssetTable.number(this.items, row);
  }

  quantity(row: number): number | null {
    return AssetTable.number(this.quantities, row);
  }

  locationId(row: number): number | null {
    return AssetTable.number(this.locations, row);
  }

  /** "" when ESI gave none. */
  locationType(row: number): string {
    return AssetTable.word(this.locationTypes, row) ?? '';
  }

  /** "" when ESI gave none. */
  locationFlag(row: number): string {
    return AssetTable.word(this.flags, row) ?? '';
  }

  /** The word slot of a row's location_flag (the same number for the same flag), -1 when absent. */
  flagSlot(row: number): number {
    const word = row < this.flags.values.length ? this.flags.values[row] : ABSENT_WORD;
    return word === ABSENT_WORD ? -1 : word;
  }

  isSingleton(row: number): boolean {
    return this.singletons !== undefined && this.singletons[row] === 1;
  }

  isBlueprintCopy(row: number): boolean {
    return this.copies !== undefined && this.copies[row] === 1;
  }

  /** One row as an object, for the few rows that are drawn or handed on. */
  row(row: number): EsiAssetRow {
    const out: Record<string, unknown> = {};
    for (const column of this.packed.columns) {
      if (column.kind === 'number') {
        if (column.present === undefined || column.present[row] === 1) out[column.key] = column.values[row];
      } else if (column.kind === 'string') {
        const word = column.values[row];
        if (word !== ABSENT_WORD) out[column.key] = column.words[word];
      } else if (column.values[row] !== 2) {
        out[column.key] = column.values[row] === 1;
      }
    }
    return out as EsiAssetRow;
  }
}

/**
 * The table of ESI's asset rows, read leniently: a row without a numeric
 * `type_id` is left out, and a field of the wrong kind counts as absent.
 * Fields ORVELLA does not read are not kept.
 */
export function assetTableFromRows(rows: readonly unknown[]): AssetTable {
  const kept: Record<string, unknown>[] = [];
  for (const row of rows) {
    if (typeof row === 'object' && row !== null && typeof (row as Record<string, unknown>).type_id === 'number') {
      kept.push(row as Record<string, unknown>);
    }
  }
  const count = kept.length;
  const columns: PackedColumn[] = [];
  for (const key of NUMBER_FIELDS) {
    const values = new Float64Array(count);
    let present: Uint8Array | undefined;
    for (let index = 0; index < count; index += 1) {
      const value = kept[index][key];
      if (typeof value === 'number' && Number.isFinite(value)) {
        values[index] = value;
      } else {
        present ??= new Uint8Array(count).fill(1);
        present[index] = 0;
      }
    }
    columns.push(present ? { key, kind: 'number', values, present } : { key, kind: 'number', values });
  }
  for (const key of STRING_FIELDS) {
    const slots = new Map<string, number>();
    const values = new Uint32Array(count);
    for (let index = 0; index < count; index += 1) {
      const value = kept[index][key];
      if (typeof value !== 'string') {
        values[index] = ABSENT_WORD;
        continue;
      }
      let slot = slots.get(value);
      if (slot === undefined) slots.set(value, (slot = slots.size));
      values[index] = slot;
    }
    columns.push({ key, kind: 'string', words: [...slots.keys()], values });
  }
  for (const key of BOOLEAN_FIELDS) {
    const values = new Uint8Array(count);
    let any = false;
    for (let index = 0; index < count; index += 1) {
      const value = kept[index][key];
      values[index] = typeof value === 'boolean' ? (value ? 1 : 0) : 2;
      any ||= typeof value === 'boolean';
    }
    if (any || key === 'is_singleton') columns.push({ key, kind: 'boolean', values });
  }
  return new AssetTable({ count, columns });
}

/** A stored table back, or undefined when it is damaged or lacks a complete `type_id` column. */
export function assetTableFromPacked(value: unknown): AssetTable | undefined {
  const packed = readPackedRows(value);
  if (!packed) return undefined;
  const types = columnOf(packed, 'type_id');
  if (types?.kind !== 'number' || types.present !== undefined) return undefined;
  return new AssetTable(packed);
}

/** Every row as an object (tests and small hand-offs; views read the table itself). */
export function assetRows(table: AssetTable): EsiAssetRow[] {
  return Array.from({ length: table.count }, (_, row) => table.row(row));
}

// Column-wise form of a long list of flat records (ESI asset rows, skills):
// numbers in Float64Arrays, strings through a word list, booleans as bytes.
// A 120,000-row hangar is stored and read back in a few megabytes of typed
// arrays instead of 120,000 cloned objects, which is what keeps a large
// hangar's read-back fast. Lists that are not flat records of numbers,
// strings and booleans are left as they are.

type ColumnKind = 'number' | 'string' | 'boolean';

const ABSENT_WORD = 0xffffffff;
const ABSENT_FLAG = 2;

/**
 * The longest list ever packed: the largest hangar read, 1,000 asset pages of
 * 1,000 rows. A stored count above it is damage, not data.
 */
export const MAX_PACKED_ROWS = 1_000 * 1_000;

export interface NumberColumn {
  key: string;
  kind: 'number';
  values: Float64Array;
  /** 1 where the row has the field; omitted when every row has it. */
  present?: Uint8Array;
}

export interface StringColumn {
  key: string;
  kind: 'string';
  words: string[];
  /** Index into `words`, or 0xffffffff where the row lacks the field. */
  values: Uint32Array;
}

export interface BooleanColumn {
  key: string;
  kind: 'boolean';
  /** 0 false, 1 true, 2 absent. */
  values: Uint8Array;
}

export type PackedColumn = NumberColumn | StringColumn | BooleanColumn;

export interface PackedRows {
  count: number;
  columns: PackedColumn[];
}

function kindOf(value: unknown): ColumnKind | undefined {
  if (typeof value === 'number') return 'number';
  if (typeof value === 'string') return 'string';
  if (typeof value === 'boolean') return 'boolean';
  return undefined;
}

// Tags rather than instanceof: a stored value may come back from another realm.
function isRecord(value: unknown): value is Record<string, unknown> {
  return Object.prototype.toString.call(value) === '[object Object]';
}

function isTyped<T>(value: unknown, tag: string, count: number): value is T {
  return Object.prototype.toString.call(value) === `[object ${tag}]` && (value as ArrayLike<number>).length === count;
}

/** The packed form of `rows`, or undefined when they are not flat records of numbers, strings and booleans. */
export function packRows(rows: readonly unknown[]): PackedRows | undefined {
  if (rows.length === 0 || rows.length > MAX_PACKED_ROWS) return undefined;
  const kinds = new Map<string, ColumnKind>();
  for (const row of rows) {
    if (!isRecord(row)) return undefined;
    for (const key in row) {
      // An own "__proto__" field could not be rebuilt by plain assignment.
      if (key === '__proto__') return undefined;
      const kind = kindOf(row[key]);
      if (kind === undefined) return undefined;
      const known = kinds.get(key);
      if (known === undefined) kinds.set(key, kind);
      else if (known !== kind) return undefined;
    }
  }
  // Rows without a field would leave nothing but a count: kept as they are.
  if (kinds.size === 0) return undefined;
  const count = rows.length;
  const records = rows as readonly Record<string, unknown>[];
  const columns: PackedColumn[] = [];
  for (const [key, kind] of kinds) {
    if (kind === 'number') {
      const values = new Float64Array(count);
      let present: Uint8Array | undefined;
      for (let index = 0; index < count; index += 1) {
        const value = records[index][key];
        if (value === undefined) {
          present ??= new Uint8Array(count).fill(1);
          present[index] = 0;
        } else {
          values[index] = value as number;
        }
      }
      columns.push(present ? { key, kind, values, present } : { key, kind, values });
    } else if (kind === 'string') {
      const wordIndex = new Map<string, number>();
      const values = new Uint32Array(count);
      for (let index = 0; index < count; index += 1) {
        const value = records[index][key];
        if (value === undefined) {
          values[index] = ABSENT_WORD;
          continue;
        }
        let word = wordIndex.get(value as string);
        if (word === undefined) {
          word = wordIndex.size;
          wordIndex.set(value as string, word);
        }
        values[index] = word;
      }
      columns.push({ key, kind, words: [...wordIndex.keys()], values });
    } else {
      const values = new Uint8Array(count);
      for (let index = 0; index < count; index += 1) {
        const value = records[index][key];
        values[index] = value === undefined ? ABSENT_FLAG : value ? 1 : 0;
      }
      columns.push({ key, kind, values });
    }
  }
  return { count, columns };
}

function isValidColumn(column: unknown, count: number): column is PackedColumn {
  if (!isRecord(column) || typeof column.key !== 'string' || column.key === '__proto__') return false;
  switch (column.kind) {
    case 'number':
      return (
        isTyped<Float64Array>(column.values, 'Float64Array', count) &&
        (column.present === undefined || isTyped<Uint8Array>(column.present, 'Uint8Array', count))
      );
    case 'string': {
      if (!isTyped<Uint32Array>(column.values, 'Uint32Array', count)) return false;
      if (!Array.isArray(column.words) || !column.words.every((word) => typeof word === 'string')) return false;
      const wordCount = column.words.length;
      return column.values.every((word) => word < wordCount || word === ABSENT_WORD);
    }
    case 'boolean':
      return isTyped<Uint8Array>(column.values, 'Uint8Array', count);
    default:
      return false;
  }
}

/**
 * A stored packed form checked column by column, or undefined when it is
 * damaged: among others, a count that no column holds (every column holds
 * exactly `count` values, and a form without columns holds none) or one above
 * the longest list ever packed, which would build millions of empty rows.
 */
export function readPackedRows(packed: unknown): PackedRows | undefined {
  if (!isRecord(packed) || !Array.isArray(packed.columns) || packed.columns.length === 0) return undefined;
  const count = packed.count;
  if (typeof count !== 'number' || !Number.isInteger(count) || count < 0 || count > MAX_PACKED_ROWS) return undefined;
  if (!packed.columns.every((column) => isValidColumn(column, count))) return undefined;
  return { count, columns: packed.columns as PackedColumn[] };
}

/** The rows back from their packed form, or undefined when the stored form is damaged (see `readPackedRows`). */
export function unpackRows(stored: unknown): Record<string, unknown>[] | undefined {
  const packed = readPackedRows(stored);
  if (!packed) return undefined;
  const { count } = packed;
  const rows: Record<string, unknown>[] = new Array(count);
  for (let index = 0; index < count; index += 1) rows[index] = {};
  // Column by column: every row gains its fields in the same order, which the
  // engine turns into one shared object shape.
  for (const column of packed.columns) {
    const { key } = column;
    if (column.kind === 'number') {
      const { values, present } = column;
      for (let index = 0; index < count; index += 1) {
        if (present === undefined || present[index] === 1) rows[index][key] = values[index];
      }
    } else if (column.kind === 'string') {
      const { values, words } = column;
      for (let index = 0; index < count; index += 1) {
        const word = values[index];
        if (word !== ABSENT_WORD) rows[index][key] = words[word];
      }
    } else {
      const { values } = column;
      for (let index = 0; index < count; index += 1) {
        const flag = values[index];
        if (flag !== ABSENT_FLAG) rows[index][key] = flag === 1;
      }
    }
  }
  return rows;
}

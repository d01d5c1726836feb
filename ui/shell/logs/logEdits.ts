// Changes to a manual log kept as a list newest first: one record replaced in
// place, records removed, and removed records put back where they were.

export interface LogRecord {
  id: string;
}

/** Removed records, each run of neighbours with the survivors it sat between. */
export interface Removal<T> {
  runs: RemovedRun<T>[];
  count: number;
}

interface RemovedRun<T> {
  records: T[];
  /** The survivor just above the run, the one just below, and the run's old position. */
  after: string | undefined;
  before: string | undefined;
  index: number;
}

/** The IDs a removal took out. */
export function removedIds(removal: Removal<LogRecord>): Set<string> {
  return new Set(removal.runs.flatMap((run) => run.records.map((record) => record.id)));
}

/** The list with the record of the same ID replaced in place, or undefined when it is no longer there. */
export function replaceRecord<T extends LogRecord>(list: readonly T[], record: T): T[] | undefined {
  const at = list.findIndex((entry) => entry.id === record.id);
  if (at < 0) return undefined;
  const next = list.slice();
  next[at] = record;
  return next;
}

/** The list without the records `remove` picks, and what it takes to put them back. */
export function removeRecords<T extends LogRecord>(list: readonly T[], remove: (record: T) => boolean): { list: T[]; removal: Removal<T> } {
  const kept: T[] = [];
  const runs: RemovedRun<T>[] = [];
  let run: RemovedRun<T> | undefined;
  let count = 0;
  list.forEach((record, index) => {
    if (remove(record)) {
      if (!run) {
        run = { records: [], after: kept.at(-1)?.id, before: undefined, index };
        runs.push(run);
      }
      run.records.push(record);
      count += 1;
    } else {
      if (run) run.before = record.id;
      run = undefined;
      kept.push(record);
    }
  });
  return { list: kept, removal: { runs, count } };
}

/**
 * The list with removed records back in their places: each run goes just above
 * the survivor it sat above, else just below the one it sat below, else at its
 * old position. Records already back in the list are not added twice.
 */
export function restoreRecords<T extends LogRecord>(list: readonly T[], removal: Removal<T>): T[] {
  const inList = new Set(list.map((record) => record.id));
  const present = new Set(inList);
  const above = new Map<string, T[][]>();
  const below = new Map<string, T[][]>();
  const placed: { index: number; records: T[] }[] = [];
  for (const run of removal.runs) {
    const records = run.records.filter((record) => !present.has(record.id));
    if (records.length === 0) continue;
    for (const record of records) present.add(record.id);
    if (run.before !== undefined && inList.has(run.before)) {
      above.set(run.before, [...(above.get(run.before) ?? []), records]);
    } else if (run.after !== undefined && inList.has(run.after)) {
      below.set(run.after, [...(below.get(run.after) ?? []), records]);
    } else {
      placed.push({ index: run.index, records });
    }
  }
  const next: T[] = [];
  for (const record of list) {
    for (const records of above.get(record.id) ?? []) next.push(...records);
    next.push(record);
    for (const records of below.get(record.id) ?? []) next.push(...records);
  }
  for (const { index, records } of placed) next.splice(Math.min(index, next.length), 0, ...records);
  return next;
}

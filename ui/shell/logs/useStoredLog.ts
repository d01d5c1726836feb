import { useCallback, useEffect, useRef, useState } from 'react';
import { writeBackAtOpen, type StoredList } from '../../core/storage/localLog';
import { removeRecords, replaceRecord, restoreRecords, type LogRecord, type Removal } from './logEdits';

/**
 * One manual log on screen: read once when the view opens (and written back
 * as read), then kept in step with storage. Every change is written first and
 * shown only once storage took it: each answers false (or undefined), changing
 * nothing on screen, when storage refuses the list.
 */
export function useStoredLog<T extends LogRecord>(load: () => StoredList<T>, save: (records: readonly T[]) => void) {
  const [stored] = useState(load);
  const [records, setRecords] = useState(stored.records);
  // The list as last saved, so changes made in one event build on each other.
  const current = useRef(records);

  useEffect(() => writeBackAtOpen(stored, save), [stored, save]);

  const commit = useCallback(
    (next: T[]): boolean => {
      try {
        save(next);
      } catch {
        return false;
      }
      current.current = next;
      setRecords(next);
      return true;
    },
    [save],
  );

  /** Puts a new record first. */
  const add = useCallback((record: T) => commit([record, ...current.current]), [commit]);

  /** Replaces the record of the same ID in place; false also when it is no longer in the log. */
  const update = useCallback(
    (record: T) => {
      const next = replaceRecord(current.current, record);
      return next !== undefined && commit(next);
    },
    [commit],
  );

  /** Removes the records `pick` chooses; answers what it takes to put them back, or undefined when nothing was saved. */
  const remove = useCallback(
    (pick: (record: T) => boolean): Removal<T> | undefined => {
      const { list, removal } = removeRecords(current.current, pick);
      if (removal.count === 0) return removal;
      return commit(list) ? removal : undefined;
    },
    [commit],
  );

  /** Puts removed records back where they were. */
  const restore = useCallback((removal: Removal<T>) => commit(restoreRecords(current.current, removal)), [commit]);

  /** Replaces the whole list (an import). */
  const replaceAll = useCallback((next: T[]) => commit(next), [commit]);

  return { records, add, update, remove, restore, replaceAll };
}

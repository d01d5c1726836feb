import { useEffect, useState } from 'react';
import { writeBackAtOpen, type StoredList } from '../../core/storage/localLog';

/**
 * One manual log on screen: read once when the view opens (and written back
 * as read), then kept in step with storage. `add` puts a new record first and
 * answers false, changing nothing, when storage refuses the list.
 */
export function useStoredLog<T>(load: () => StoredList<T>, save: (records: readonly T[]) => void) {
  const [stored] = useState(load);
  const [records, setRecords] = useState(stored.records);

  useEffect(() => writeBackAtOpen(stored, save), [stored, save]);

  function add(record: T): boolean {
    const next = [record, ...records];
    try {
      save(next);
    } catch {
      return false;
    }
    setRecords(next);
    return true;
  }

  return { records, setRecords, add };
}

// The text filter of a manual log. Each record's searchable text is lower-cased
// once and kept beside the record, weakly, so it goes when the record goes.

/**
 * A filter over records by the text `searchText` gives each; `keep` narrows
 * further (a category, a group). A blank text with no `keep` returns the list itself.
 */
export function createLogFilter<T extends object>(searchText: (record: T) => string) {
  const lowered = new WeakMap<T, string>();
  const textOf = (record: T): string => {
    let text = lowered.get(record);
    if (text === undefined) {
      text = searchText(record).toLocaleLowerCase();
      lowered.set(record, text);
    }
    return text;
  };
  return (records: readonly T[], text: string, keep?: (record: T) => boolean): readonly T[] => {
    const needle = text.trim().toLocaleLowerCase();
    if (needle === '' && !keep) return records;
    return records.filter((record) => (needle === '' || textOf(record).includes(needle)) && (!keep || keep(record)));
  };
}

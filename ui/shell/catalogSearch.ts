// The search rule shared by the hull and module lists: a row matches when its
// name, a space, its group name, a space and its decimal type ID, in lower
// case, contain the search text in lower case. The text is not trimmed, so a
// trailing space still means "a name followed by the group"; a text of blanks
// alone asks for nothing and matches every row, as an empty one does.
export interface CatalogRow {
  typeId: number;
  name: string;
  groupName: string;
}

// Rows are frozen static data, so each row's lower-cased text is built once.
const searchTexts = new WeakMap<CatalogRow, string>();

function searchTextOf(row: CatalogRow): string {
  let text = searchTexts.get(row);
  if (text === undefined) {
    text = `${row.name} ${row.groupName} ${row.typeId}`.toLowerCase();
    searchTexts.set(row, text);
  }
  return text;
}

/** Matching rows in their given order; an empty text matches every row. */
export function matchCatalogRows<Row extends CatalogRow>(rows: readonly Row[], searchText: string): readonly Row[] {
  if (searchText.trim() === '') return rows;
  const needle = searchText.toLowerCase();
  return rows.filter((row) => searchTextOf(row).includes(needle));
}

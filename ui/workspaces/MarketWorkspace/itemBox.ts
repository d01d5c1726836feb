// The MARKET item box: typed digits select a type the static table names,
// suggestions follow the text until it equals the selected item's name.
import type { TypeNameMatch, TypeNameTable } from '../../static/types';

type NameLookup = Pick<TypeNameTable, 'typeName'>;

/** The type that typing this text selects, or undefined to keep the current one. */
export function typeSelectedByText(text: string, names: NameLookup): number | undefined {
  if (!/^\d+$/.test(text)) return undefined;
  const typeId = Number(text);
  if (!Number.isSafeInteger(typeId) || typeId <= 0) return undefined;
  return names.typeName(typeId) !== undefined ? typeId : undefined;
}

export function itemSuggestions(
  text: string,
  selectedName: string | undefined,
  names: Pick<TypeNameTable, 'searchTypeNames'>,
): TypeNameMatch[] {
  if (text.length <= 1 || text === selectedName) return [];
  return names.searchTypeNames(text);
}

/** What the box reads once a suggestion is chosen. */
export function textForChoice(match: { typeId: number; name?: string }): string {
  return match.name ?? String(match.typeId);
}

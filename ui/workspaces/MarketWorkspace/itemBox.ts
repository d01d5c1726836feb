// The MARKET item box: typed digits select the type with exactly that ID, an
// exact name (any case) selects its type, and suggestions follow the text until
// it names the selected item.
import type { TypeNameMatch, TypeNameTable } from '../../static/types';

type NameLookup = Pick<TypeNameTable, 'typeName' | 'typeIdByName'>;

/** The type that typing this text selects, or undefined to keep the current one. */
export function typeSelectedByText(text: string, names: NameLookup): number | undefined {
  if (/^\d+$/.test(text)) {
    const typeId = Number(text);
    if (!Number.isSafeInteger(typeId) || typeId <= 0) return undefined;
    return names.typeName(typeId) !== undefined ? typeId : undefined;
  }
  return names.typeIdByName(text);
}

/** The sentence for typed digits that name no type, or null. */
export function unknownTypeIdSentence(text: string, names: NameLookup, selectedName: string | undefined): string | null {
  if (!/^\d+$/.test(text) || typeSelectedByText(text, names) !== undefined) return null;
  const still = selectedName ? ` Still showing ${selectedName}.` : '';
  return `No item has type ID ${text}.${still}`;
}

function sameName(text: string, name: string | undefined): boolean {
  return name !== undefined && text.trim().toLowerCase() === name.toLowerCase();
}

export function itemSuggestions(
  text: string,
  selectedName: string | undefined,
  names: Pick<TypeNameTable, 'searchTypeNames'>,
): TypeNameMatch[] {
  if (text.length <= 1 || sameName(text, selectedName)) return [];
  return names.searchTypeNames(text);
}

/** What the box reads once a suggestion is chosen. */
export function textForChoice(match: { typeId: number; name?: string }): string {
  return match.name ?? String(match.typeId);
}

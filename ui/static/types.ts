// Names of every published type. The table is large, so it is loaded on first
// use (a separate chunk), never at start-up. Two ways to use it:
//   - await typeName(id) / searchTypeNames(text): load on demand, then answer;
//   - const names = await loadTypeNames(); names.typeName(id) …: load once, then
//     look up synchronously (handy while rendering long lists).
import { compareNames } from './nameOrder';
import { rankedMatches } from './suggestionRank';

export interface TypeNameMatch {
  typeId: number;
  name: string;
}

export interface TypeNameTable {
  typeName(typeId: number): string | undefined;
  /** The type with exactly this name (trimmed, any case); the lowest ID when names repeat. */
  typeIdByName(text: string): number | undefined;
  searchTypeNames(text: string, limit?: number): TypeNameMatch[];
  readonly size: number;
}

interface TypeNamesFile {
  ids: number[];
  names: string[];
}

function buildTable(file: TypeNamesFile): TypeNameTable {
  const { ids, names } = file;
  const byId = new Map<number, string>();
  const byLowerName = new Map<string, number>();
  const lowerNames: string[] = new Array(names.length);
  for (let i = 0; i < ids.length; i += 1) {
    byId.set(ids[i], names[i]);
    lowerNames[i] = names[i].toLowerCase();
    const known = byLowerName.get(lowerNames[i]);
    if (known === undefined || ids[i] < known) byLowerName.set(lowerNames[i], ids[i]);
  }

  const before = (a: number, b: number) => compareNames(names[a], names[b]) || ids[a] - ids[b];

  return {
    size: ids.length,
    typeName: (typeId) => byId.get(typeId),
    typeIdByName: (text) => byLowerName.get(text.trim().toLowerCase()),
    searchTypeNames(text, limit = 8) {
      const needle = text.trim().toLowerCase();
      if (needle.length < 2) return [];
      return rankedMatches(lowerNames.length, (i) => lowerNames[i], needle, limit, before).map((i) => ({
        typeId: ids[i],
        name: names[i],
      }));
    },
  };
}

let loading: Promise<TypeNameTable> | undefined;

/** Loads and indexes the table once; later calls share the same promise. */
export function loadTypeNames(): Promise<TypeNameTable> {
  if (!loading) {
    loading = import('./data/typeNames.json').then((module) => buildTable(module.default));
    // A failed load may be retried by the next caller.
    loading.catch(() => {
      loading = undefined;
    });
  }
  return loading;
}

/** The type's English name, or undefined when the table has none. */
export async function typeName(typeId: number): Promise<string | undefined> {
  return (await loadTypeNames()).typeName(typeId);
}

/**
 * Types whose name contains the text (trimmed, any case), at most `limit`: the
 * exact name first, then names starting with the text, then the rest, each
 * group sorted by name. Fewer than two characters give nothing.
 */
export async function searchTypeNames(text: string, limit = 8): Promise<TypeNameMatch[]> {
  return (await loadTypeNames()).searchTypeNames(text, limit);
}

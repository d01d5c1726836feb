// Names of every published type. The table is large, so it is loaded on first
// use (a separate chunk), never at start-up. Two ways to use it:
//   - await typeName(id) / searchTypeNames(text): load on demand, then answer;
//   - const names = await loadTypeNames(); names.typeName(id) …: load once, then
//     look up synchronously (handy while rendering long lists).
import { compareNames } from './nameOrder';

export interface TypeNameMatch {
  typeId: number;
  name: string;
}

export interface TypeNameTable {
  typeName(typeId: number): string | undefined;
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
  const lowerNames: string[] = new Array(names.length);
  for (let i = 0; i < ids.length; i += 1) {
    byId.set(ids[i], names[i]);
    lowerNames[i] = names[i].toLowerCase();
  }

  const before = (a: number, b: number) => compareNames(names[a], names[b]) || ids[a] - ids[b];

  return {
    size: ids.length,
    typeName: (typeId) => byId.get(typeId),
    searchTypeNames(text, limit = 8) {
      const needle = text.trim().toLowerCase();
      if (needle.length < 2 || !(limit > 0)) return [];
      // Keep only the best `limit` matches in order instead of sorting every match.
      const best: number[] = [];
      for (let i = 0; i < lowerNames.length; i += 1) {
        if (!lowerNames[i].includes(needle)) continue;
        if (best.length === limit && before(best[limit - 1], i) <= 0) continue;
        let at = best.length === limit ? limit - 1 : best.length;
        while (at > 0 && before(i, best[at - 1]) < 0) {
          best[at] = best[at - 1];
          at -= 1;
        }
        best[at] = i;
      }
      return best.map((i) => ({ typeId: ids[i], name: names[i] }));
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
 * Types whose name contains the text (trimmed, any case), sorted by name, at
 * most `limit`. Fewer than two characters give nothing.
 */
export async function searchTypeNames(text: string, limit = 8): Promise<TypeNameMatch[]> {
  return (await loadTypeNames()).searchTypeNames(text, limit);
}

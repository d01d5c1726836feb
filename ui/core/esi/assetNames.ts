// The names pilots give their ships and containers, read through ESI's asset
// names route in batches of up to 1,000 item IDs. A batch that fails leaves
// its items to their type names; CCP answers "None" for an item never named.
import { postEveEsiAssetNames } from '../host/commands';
import { ensureCharacterAccess } from '../session/hostAccess';
import { assetPlacesOf } from './assetPlaces';
import type { AssetTable } from './assetTable';

export const NAMES_PER_REQUEST = 1000;
// CCP's answer for an item that carries no name of its own.
const UNNAMED = 'None';

export interface AssetNameDeps {
  /** Resolves once the host holds a usable access token of the pilot. */
  ensureAccess: (characterId: string) => Promise<unknown>;
  post: typeof postEveEsiAssetNames;
}

const defaultDeps: AssetNameDeps = { ensureAccess: ensureCharacterAccess, post: postEveEsiAssetNames };

/** The items that can carry a name: assembled ships and anything that holds other items. */
export function nameableItems(table: AssetTable, isShipType: (typeId: number) => boolean): number[] {
  const { holderOf } = assetPlacesOf(table);
  const holders = new Uint8Array(table.count);
  for (let row = 0; row < table.count; row += 1) if (holderOf[row] >= 0) holders[holderOf[row]] = 1;
  const ids = new Set<number>();
  for (let row = 0; row < table.count; row += 1) {
    const itemId = table.itemId(row);
    if (itemId === null || !Number.isSafeInteger(itemId) || itemId <= 0) continue;
    if (holders[row] === 1 || (table.isSingleton(row) && isShipType(table.typeId(row)))) ids.add(itemId);
  }
  return [...ids];
}

function readNamesBody(body: string, asked: ReadonlySet<number>, into: Map<number, string>): void {
  const parsed: unknown = JSON.parse(body);
  if (!Array.isArray(parsed)) throw new Error('unreadable names');
  for (const entry of parsed) {
    if (typeof entry !== 'object' || entry === null) continue;
    const { item_id: itemId, name } = entry as { item_id?: unknown; name?: unknown };
    if (typeof itemId !== 'number' || !asked.has(itemId) || typeof name !== 'string') continue;
    const trimmed = name.trim();
    if (trimmed !== '' && trimmed !== UNNAMED) into.set(itemId, trimmed);
  }
}

/**
 * The given names of `itemIds`, asked 1,000 at a time one batch after the
 * other; items whose batch failed, and items never named, are left out.
 */
export async function readAssetNames(
  characterId: string,
  itemIds: readonly number[],
  deps: AssetNameDeps = defaultDeps,
): Promise<Map<number, string>> {
  return (await readNames(characterId, itemIds, deps)).names;
}

/** The names, and whether every batch was answered. */
async function readNames(
  characterId: string,
  itemIds: readonly number[],
  deps: AssetNameDeps,
): Promise<{ names: Map<number, string>; complete: boolean }> {
  const names = new Map<number, string>();
  const ids = [...new Set(itemIds)];
  if (ids.length === 0) return { names, complete: true };
  try {
    await deps.ensureAccess(characterId);
  } catch {
    return { names, complete: false };
  }
  let complete = true;
  for (let start = 0; start < ids.length; start += NAMES_PER_REQUEST) {
    const batch = ids.slice(start, start + NAMES_PER_REQUEST);
    try {
      const response = await deps.post(characterId, batch);
      if (response.status === 200) readNamesBody(response.body, new Set(batch), names);
      else complete = false;
    } catch {
      // This batch keeps its type names; the next one is still asked.
      complete = false;
    }
  }
  return { names, complete };
}

const namesOfTables = new WeakMap<AssetTable, Promise<ReadonlyMap<number, string>>>();

/**
 * The given names of a table's nameable items, read once per asset table (a
 * new table, after the assets refresh, reads them again) and kept as long as
 * the table. A read that missed a batch or had no access is not kept, so the
 * next visit asks again.
 */
export function givenNamesOf(
  characterId: string,
  table: AssetTable,
  isShipType: (typeId: number) => boolean,
  deps: AssetNameDeps = defaultDeps,
): Promise<ReadonlyMap<number, string>> {
  let pending = namesOfTables.get(table);
  if (!pending) {
    pending = readNames(characterId, nameableItems(table, isShipType), deps).then(({ names, complete }) => {
      if (!complete) namesOfTables.delete(table);
      return names;
    });
    namesOfTables.set(table, pending);
  }
  return pending;
}

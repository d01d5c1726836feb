// Names of types the static table lacks (MY STUFF), asked from ESI and kept a
// day per type (or until ESI's expiry). A failed refresh still answers the old name.
import { createLookupCache, isPositiveId, type LookupOptions } from './lookupCache';

export const TYPE_NAME_PREFIX = 'orvella.type-name.v1.';
export const DEFAULT_BATCH_LIMIT = 50;

export type TypeNameOptions = LookupOptions;

const typeNames = createLookupCache<{ name: string }>({
  keyPrefix: TYPE_NAME_PREFIX,
  path: (typeId) => `/v3/universe/types/${typeId}/`,
  fromBody: (body) => (typeof body.name === 'string' ? { name: body.name } : undefined),
  fromStored: (stored) => (typeof stored.name === 'string' ? { name: stored.name } : undefined),
  groupSize: 5,
});

/** Only a positive whole number may become part of an ESI path. */
export const isTypeId = isPositiveId;

export async function resolveTypeName(typeId: number, options: TypeNameOptions = {}): Promise<string | undefined> {
  return (await typeNames.lookUp(typeId, options))?.name;
}

/**
 * Resolves the distinct IDs in first-seen order, at most `limit` of them, five
 * at a time. The answer holds only the IDs that got a name.
 */
export async function resolveTypeNames(
  typeIds: readonly number[],
  limit = DEFAULT_BATCH_LIMIT,
  options: TypeNameOptions = {},
): Promise<Map<number, string>> {
  const found = await typeNames.lookUpMany(typeIds, { ...options, limit });
  return new Map([...found].map(([typeId, { name }]) => [typeId, name]));
}

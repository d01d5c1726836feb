// Opens a hull in the SHIPS workspace from another workspace.
import { storeLookupId, takeLookupId } from './lookupHandoff';

export const SHIP_LOOKUP_KEY = 'orvella.ship-lookup-type-id.v1';

export function storeShipLookupTypeId(typeId: number): void {
  storeLookupId(SHIP_LOOKUP_KEY, typeId);
}

/** The stored hull type ID, once; undefined when none or not a positive integer. */
export function takeShipLookupTypeId(): number | undefined {
  return takeLookupId(SHIP_LOOKUP_KEY);
}

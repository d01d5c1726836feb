// Opens a module in the FITTINGS workspace from another workspace.
import { storeLookupId, takeLookupId } from './lookupHandoff';

export const FITTING_LOOKUP_KEY = 'orvella.fitting-lookup-type-id.v1';

export function storeFittingLookupTypeId(typeId: number): void {
  storeLookupId(FITTING_LOOKUP_KEY, typeId);
}

/** The stored module type ID, once; undefined when none or not a positive integer. */
export function takeFittingLookupTypeId(): number | undefined {
  return takeLookupId(FITTING_LOOKUP_KEY);
}

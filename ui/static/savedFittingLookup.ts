// Opens a saved fitting in the CORPORATION workspace from another workspace.
import { storeLookupId, takeLookupId } from './lookupHandoff';

export const SAVED_FITTING_LOOKUP_KEY = 'orvella.saved-fitting-lookup-id.v1';

export function storeSavedFittingLookupId(fittingId: number): void {
  storeLookupId(SAVED_FITTING_LOOKUP_KEY, fittingId);
}

/** The stored saved-fitting ID, once; undefined when none or not a positive integer. */
export function takeSavedFittingLookupId(): number | undefined {
  return takeLookupId(SAVED_FITTING_LOOKUP_KEY);
}

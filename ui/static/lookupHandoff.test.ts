// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { SHIP_LOOKUP_KEY, storeShipLookupTypeId, takeShipLookupTypeId } from './shipLookup';
import { FITTING_LOOKUP_KEY, storeFittingLookupTypeId, takeFittingLookupTypeId } from './fittingLookup';
import { SAVED_FITTING_LOOKUP_KEY, storeSavedFittingLookupId, takeSavedFittingLookupId } from './savedFittingLookup';

const handoffs = [
  ['ship', SHIP_LOOKUP_KEY, 'orvella.ship-lookup-type-id.v1', storeShipLookupTypeId, takeShipLookupTypeId],
  ['fitting', FITTING_LOOKUP_KEY, 'orvella.fitting-lookup-type-id.v1', storeFittingLookupTypeId, takeFittingLookupTypeId],
  ['saved fitting', SAVED_FITTING_LOOKUP_KEY, 'orvella.saved-fitting-lookup-id.v1', storeSavedFittingLookupId, takeSavedFittingLookupId],
] as const;

beforeEach(() => localStorage.clear());

describe.each(handoffs)('%s lookup hand-off', (_name, key, expectedKey, store, take) => {
  it('stores decimal text under its key and is taken once', () => {
    expect(key).toBe(expectedKey);
    store(17843);
    expect(localStorage.getItem(expectedKey)).toBe('17843');
    store(605);
    expect(take()).toBe(605);
    expect(localStorage.getItem(expectedKey)).toBeNull();
    expect(take()).toBeUndefined();
  });

  it.each(['0', '-5', 'abc', '2.5', '', '  ', 'NaN', '1e400'])('gives nothing for %j and removes it', (text) => {
    localStorage.setItem(expectedKey, text);
    expect(take()).toBeUndefined();
    expect(localStorage.getItem(expectedKey)).toBeNull();
  });

  it('gives nothing when the key is missing', () => {
    expect(take()).toBeUndefined();
  });

  it('rejects stored numbers that are not positive integers', () => {
    store(0);
    expect(take()).toBeUndefined();
    store(2.5);
    expect(take()).toBeUndefined();
  });
});

// One-shot hand-over of an ID from one workspace to the next through the
// persistent key-value store: stored as decimal text, taken at most once.

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined; // storage switched off or not available
  }
}

export function storeLookupId(key: string, id: number): void {
  try {
    storage()?.setItem(key, String(id));
  } catch {
    // A full or refused store only loses the hand-over; the next view opens as usual.
  }
}

/**
 * Reads and removes the key; returns the value only when it is the decimal
 * text of an integer greater than 0.
 */
export function takeLookupId(key: string): number | undefined {
  const store = storage();
  if (!store) return undefined;
  let text: string | null = null;
  try {
    text = store.getItem(key);
    store.removeItem(key);
  } catch {
    return undefined;
  }
  if (text === null || text.trim() === '') return undefined;
  const value = Number(text);
  return Number.isSafeInteger(value) && value > 0 ? value : undefined;
}

// Typed access to the web view's key-value stores. Reads are lenient: a store
// that cannot be reached, a missing key or text that is not JSON all count as
// absent. Writes propagate the store's own failure (quota) to the caller.

export type StoreKind = 'local' | 'session';

function storeOf(kind: StoreKind): Storage | undefined {
  try {
    const store = kind === 'local' ? globalThis.localStorage : globalThis.sessionStorage;
    return store ?? undefined;
  } catch {
    return undefined;
  }
}

export function readStoredText(key: string, kind: StoreKind = 'local'): string | undefined {
  try {
    return storeOf(kind)?.getItem(key) ?? undefined;
  } catch {
    return undefined;
  }
}

/** The parsed JSON value under `key`, or undefined when absent or unparsable. */
export function readStoredJson(key: string, kind: StoreKind = 'local'): unknown {
  const text = readStoredText(key, kind);
  if (text === undefined) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function writeStoredText(key: string, text: string, kind: StoreKind = 'local'): void {
  const store = storeOf(kind);
  if (!store) throw new Error('ORVELLA could not open its local storage.');
  store.setItem(key, text);
}

export function writeStoredJson(key: string, value: unknown, kind: StoreKind = 'local'): void {
  writeStoredText(key, JSON.stringify(value), kind);
}

export function removeStored(key: string, kind: StoreKind = 'local'): void {
  storeOf(kind)?.removeItem(key);
}

/** Every key currently in the store (a snapshot, safe to remove while iterating it). */
export function listStoredKeys(kind: StoreKind = 'local'): string[] {
  const store = storeOf(kind);
  if (!store) return [];
  const keys: string[] = [];
  for (let index = 0; index < store.length; index += 1) {
    const key = store.key(index);
    if (key !== null) keys.push(key);
  }
  return keys;
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

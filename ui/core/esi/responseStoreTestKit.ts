// Test helpers for code that reads the ESI response store: a fresh in-memory
// IndexedDB for each test (Node has none) and raw access to stored values.
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { ESI_RESPONSES, openResponseDatabase } from '../storage/responseDatabase';
import { EsiResponseCache, type EsiCacheEntry } from './esiCache';

/** Replaces the web view's IndexedDB with an empty one (call in beforeEach). */
export function useFreshResponseStore(): void {
  globalThis.indexedDB = new IDBFactory();
}

async function database() {
  // Opened through the cache first, so moving old localStorage entries has run.
  await new EsiResponseCache().load('');
  return openResponseDatabase(async () => {});
}

/** The value exactly as stored (packed form included), or undefined. */
export async function storedValue(cacheKey: string): Promise<unknown> {
  return (await database()).get(ESI_RESPONSES, cacheKey);
}

export async function storeRawValue(cacheKey: string, value: unknown): Promise<void> {
  await (await database()).put(ESI_RESPONSES, value, cacheKey);
}

export async function storedKeys(): Promise<string[]> {
  return ((await (await database()).getAllKeys(ESI_RESPONSES)) as string[]).sort();
}

export function seedEntry(cacheKey: string, entry: EsiCacheEntry): Promise<void> {
  return new EsiResponseCache().save(cacheKey, entry);
}

export function loadEntry(cacheKey: string): Promise<EsiCacheEntry | undefined> {
  return new EsiResponseCache().load(cacheKey);
}

export async function removeStoredValue(cacheKey: string): Promise<void> {
  await (await database()).delete(ESI_RESPONSES, cacheKey);
}

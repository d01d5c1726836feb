// The web view's IndexedDB database for large values (the ESI response cache).
// localStorage holds about 5 MiB per origin, shared by every small record;
// a large hangar alone is more than that. The web view keeps this database in
// the app's data directory, beside localStorage.
import { openDB, type IDBPDatabase } from 'idb';

const DATABASE_NAME = 'orvella';
const DATABASE_VERSION = 1;
/** Stored ESI responses, keyed by cache key ("character:{id}:{dataset}"). */
export const ESI_RESPONSES = 'esi-responses';

export const RESPONSE_STORE_UNAVAILABLE = 'ORVELLA could not open its store of saved ESI responses.';

// One connection per IndexedDB factory (tests swap the factory for a fresh one).
const connections = new WeakMap<IDBFactory, Promise<IDBPDatabase>>();

function currentFactory(): IDBFactory | undefined {
  try {
    return globalThis.indexedDB ?? undefined;
  } catch {
    return undefined;
  }
}

/**
 * The open database; `prepare` runs once on each new connection before anyone
 * else uses it. Rejects with a plain sentence when the web view refuses
 * IndexedDB; the next call tries again.
 */
export function openResponseDatabase(prepare: (database: IDBPDatabase) => Promise<void>): Promise<IDBPDatabase> {
  const factory = currentFactory();
  if (!factory) return Promise.reject(new Error(RESPONSE_STORE_UNAVAILABLE));
  const known = connections.get(factory);
  if (known) return known;
  const forget = () => {
    if (connections.get(factory) === opening) connections.delete(factory);
  };
  const opening = (async () => {
    let database: IDBPDatabase | undefined;
    try {
      database = await openDB(DATABASE_NAME, DATABASE_VERSION, {
        upgrade(db) {
          if (!db.objectStoreNames.contains(ESI_RESPONSES)) db.createObjectStore(ESI_RESPONSES);
        },
        // Another copy of the page wants a newer schema: step aside.
        blocking() {
          forget();
          database?.close();
        },
        terminated: forget,
      });
    } catch {
      throw new Error(RESPONSE_STORE_UNAVAILABLE);
    }
    await prepare(database);
    return database;
  })();
  connections.set(factory, opening);
  opening.catch(forget);
  return opening;
}

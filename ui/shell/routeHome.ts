// The saved home system, shared by MAP (which sets it), COMMAND and PLAN.
import { isPlainObject, readStoredJson, writeStoredJson } from '../core/storage/storage';

export const ROUTE_HOME_KEY = 'orvella.route-home.v1';

export interface RouteHome {
  /** Solar system ID. */
  id: number;
  name: string;
}

export const HOME_NOT_SAVED =
  'The home system could not be saved on this device. Free local storage and try again.';

/** The stored home, or undefined unless it holds an integer `id` and a string `name`. */
export function loadRouteHome(): RouteHome | undefined {
  const stored = readStoredJson(ROUTE_HOME_KEY);
  if (!isPlainObject(stored)) return undefined;
  const { id, name } = stored;
  if (typeof id !== 'number' || !Number.isSafeInteger(id) || typeof name !== 'string') return undefined;
  return { id, name };
}

/** Stores the home; a refused write throws an Error carrying a sentence for the user. */
export function saveRouteHome(home: RouteHome): void {
  try {
    writeStoredJson(ROUTE_HOME_KEY, { id: home.id, name: home.name });
  } catch {
    throw new Error(HOME_NOT_SAVED);
  }
}

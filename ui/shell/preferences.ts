export const PREFERENCES_STORAGE_KEY = 'orvella.preferences.v1';

export interface Preferences {
  compactMode: boolean;
  showWallets: boolean;
  preferredMarket: string;
  favoriteShipIds: string[];
  /** Fields written by other versions are kept and written back. */
  [extra: string]: unknown;
}

export const MARKET_HUBS = ['Dodixie', 'Jita', 'Amarr', 'Rens', 'Hek'] as const;

export function defaultPreferences(): Preferences {
  return {
    compactMode: false,
    showWallets: true,
    preferredMarket: 'Dodixie',
    favoriteShipIds: ['vexor-navy-issue', 'imicus'],
  };
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Stored fields over the defaults; a known field of the wrong type keeps its default. */
export function mergePreferences(stored: unknown): Preferences {
  const merged = defaultPreferences();
  if (!isPlainObject(stored)) return merged;
  const result: Preferences = { ...merged, ...stored };
  if (typeof stored.compactMode !== 'boolean') result.compactMode = merged.compactMode;
  if (typeof stored.showWallets !== 'boolean') result.showWallets = merged.showWallets;
  if (typeof stored.preferredMarket !== 'string') result.preferredMarket = merged.preferredMarket;
  if (!Array.isArray(stored.favoriteShipIds)) {
    result.favoriteShipIds = merged.favoriteShipIds;
  } else {
    result.favoriteShipIds = stored.favoriteShipIds.filter((id): id is string => typeof id === 'string');
  }
  return result;
}

export function loadPreferences(): Preferences {
  try {
    const text = localStorage.getItem(PREFERENCES_STORAGE_KEY);
    return text === null ? defaultPreferences() : mergePreferences(JSON.parse(text));
  } catch {
    return defaultPreferences();
  }
}

/** Writes the whole record; returns false when the store refused it. */
export function savePreferences(preferences: Preferences): boolean {
  try {
    localStorage.setItem(PREFERENCES_STORAGE_KEY, JSON.stringify(preferences));
    return true;
  } catch {
    return false;
  }
}

// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { defaultPreferences, loadPreferences, PREFERENCES_STORAGE_KEY, savePreferences } from './preferences';

beforeEach(() => localStorage.clear());

describe('preferences', () => {
  it.each([
    ['nothing stored', null, defaultPreferences()],
    ['text that is not JSON', '{compact', defaultPreferences()],
    ['a stored string', '"Jita"', defaultPreferences()],
    [
      'a record without favourites',
      JSON.stringify({ compactMode: true, preferredMarket: 'Jita' }),
      { ...defaultPreferences(), compactMode: true, preferredMarket: 'Jita' },
    ],
    [
      'favourites that are not a list',
      JSON.stringify({ favoriteShipIds: 'imicus', showWallets: false }),
      { ...defaultPreferences(), showWallets: false },
    ],
    [
      'known fields of the wrong type',
      JSON.stringify({ compactMode: 'yes', preferredMarket: 42 }),
      defaultPreferences(),
    ],
    [
      'an own list of favourites',
      JSON.stringify({ favoriteShipIds: ['heron'] }),
      { ...defaultPreferences(), favoriteShipIds: ['heron'] },
    ],
  ])('loads %s', (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem(PREFERENCES_STORAGE_KEY, stored);
    expect(loadPreferences()).toEqual(expected);
  });

  it('keeps an unknown field through a load and save', () => {
    localStorage.setItem(PREFERENCES_STORAGE_KEY, JSON.stringify({ compactMode: true, layoutDensity: 3 }));
    const loaded = loadPreferences();
    savePreferences({ ...loaded, preferredMarket: 'Hek' });
    expect(JSON.parse(localStorage.getItem(PREFERENCES_STORAGE_KEY)!)).toEqual({
      ...defaultPreferences(),
      compactMode: true,
      preferredMarket: 'Hek',
      layoutDensity: 3,
    });
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HOME_NOT_SAVED, loadRouteHome, ROUTE_HOME_KEY, saveRouteHome } from './routeHome';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('route home store', () => {
  it('round-trips a home', () => {
    saveRouteHome({ id: 30000142, name: 'Jita' });
    expect(JSON.parse(localStorage.getItem(ROUTE_HOME_KEY)!)).toEqual({ id: 30000142, name: 'Jita' });
    expect(loadRouteHome()).toEqual({ id: 30000142, name: 'Jita' });
  });

  it.each([
    ['not JSON', '{id:'],
    ['a list', '[30000142, "Jita"]'],
    ['a fractional id', '{"id": 30000142.5, "name": "Jita"}'],
    ['a text id', '{"id": "30000142", "name": "Jita"}'],
    ['no name', '{"id": 30000142}'],
    ['a numeric name', '{"id": 30000142, "name": 7}'],
    ['null', 'null'],
  ])('reads %s as absent', (_case, text) => {
    localStorage.setItem(ROUTE_HOME_KEY, text);
    expect(loadRouteHome()).toBeUndefined();
  });

  it('turns a refused write into a sentence and keeps the old home', () => {
    saveRouteHome({ id: 30002659, name: 'Dodixie' });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => saveRouteHome({ id: 30000142, name: 'Jita' })).toThrow(HOME_NOT_SAVED);
    vi.restoreAllMocks();
    expect(loadRouteHome()).toEqual({ id: 30002659, name: 'Dodixie' });
  });
});

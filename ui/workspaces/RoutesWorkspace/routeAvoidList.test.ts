// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { findSystemByName, type SolarSystem } from '../../static/systems';
import {
  addToAvoidList,
  AVOID_LIST_FULL,
  AVOID_LIST_LIMIT,
  AVOID_NOT_SAVED,
  AVOID_UNKNOWN_SYSTEM,
  loadAvoidList,
  removeFromAvoidList,
  ROUTE_AVOID_KEY,
  saveAvoidList,
} from './routeAvoidList';

const system = (name: string) => findSystemByName(name) as SolarSystem;
const names = (list: readonly SolarSystem[]) => list.map((entry) => entry.name);

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('avoid list store', () => {
  it('is empty by default and round-trips as system IDs, newest first', () => {
    expect(loadAvoidList()).toEqual([]);
    saveAvoidList([system('Rancer'), system('Tama')]);
    expect(JSON.parse(localStorage.getItem(ROUTE_AVOID_KEY)!)).toEqual([system('Rancer').id, system('Tama').id]);
    expect(names(loadAvoidList())).toEqual(['Rancer', 'Tama']);
  });

  it.each([
    ['not JSON', '[30002813,'],
    ['an object', '{"30002813": true}'],
    ['null', 'null'],
    ['a number', '30002813'],
  ])('reads %s as an empty list', (_case, text) => {
    localStorage.setItem(ROUTE_AVOID_KEY, text);
    expect(loadAvoidList()).toEqual([]);
  });

  it('keeps the good entries of a damaged list and drops the rest', () => {
    const rancer = system('Rancer').id;
    localStorage.setItem(
      ROUTE_AVOID_KEY,
      JSON.stringify([rancer, 'Tama', 30002813.5, -1, 99999999, null, { id: 1 }, rancer, system('Amamake').id, 1e400]),
    );
    expect(names(loadAvoidList())).toEqual(['Rancer', 'Amamake']);
  });

  it('cuts an overlong stored list to its limit', () => {
    const ids = Array.from({ length: AVOID_LIST_LIMIT + 10 }, (_, index) => 30000001 + index);
    localStorage.setItem(ROUTE_AVOID_KEY, JSON.stringify(ids));
    expect(loadAvoidList().map((entry) => entry.id)).toEqual(ids.slice(0, AVOID_LIST_LIMIT));
  });

  it('turns a refused write into a sentence and leaves the stored list alone', () => {
    saveAvoidList([system('Rancer')]);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => saveAvoidList([system('Tama'), system('Rancer')])).toThrow(AVOID_NOT_SAVED);
    vi.restoreAllMocks();
    expect(names(loadAvoidList())).toEqual(['Rancer']);
  });
});

describe('avoid list changes', () => {
  it('adds exact names at the front and removes by ID', () => {
    const one = addToAvoidList([], ' rancer ');
    expect(one.message).toBeNull();
    const two = addToAvoidList(one.systems!, 'Tama');
    expect(names(two.systems!)).toEqual(['Tama', 'Rancer']);
    expect(names(removeFromAvoidList(two.systems!, system('Rancer').id))).toEqual(['Tama']);
  });

  it.each([
    ['a partial name', [], 'Ranc', AVOID_UNKNOWN_SYSTEM],
    ['an empty text', [], '  ', AVOID_UNKNOWN_SYSTEM],
    ['a system already listed', ['Rancer'], 'RANCER', 'Rancer is already on the avoid list.'],
  ])('refuses %s with a sentence', (_case, listed, text, message) => {
    expect(addToAvoidList(listed.map(system), text)).toEqual({ systems: null, message });
  });

  it('refuses a system past the limit', () => {
    const full = Array.from({ length: AVOID_LIST_LIMIT }, (_, index) => ({ ...system('Jita'), id: index }));
    expect(addToAvoidList(full, 'Rancer')).toEqual({ systems: null, message: AVOID_LIST_FULL });
  });
});

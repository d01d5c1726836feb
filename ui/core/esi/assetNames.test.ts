import { describe, expect, it, vi } from 'vitest';
import type { GatewayResponse } from '../host/commands';
import { givenNamesOf, nameableItems, readAssetNames } from './assetNames';
import { assetTableFromRows } from './assetTable';

const answer = (status: number, body: unknown): GatewayResponse => ({
  status, body: JSON.stringify(body), etag: null, expires: null, retryAfter: null, errorLimitRemaining: null, errorLimitReset: null, pages: null,
});

describe('given names of ships and containers', () => {
  it('asks 1,000 IDs a call, keeps given names, drops "None", and leaves a failed batch to its type names', async () => {
    const ids = Array.from({ length: 2_345 }, (_, i) => 1_000_000 + i);
    const post = vi.fn(async (_characterId: string, batch: readonly number[]) => {
      if (batch[0] === 1_001_000) throw 'CCP ESI returned a response that ORVELLA could not read.';
      return answer(200, batch.map((id) => ({ item_id: id, name: id % 2 === 0 ? `Crate ${id}` : 'None' })).concat([{ item_id: 42, name: 'Not asked' }]));
    });
    const names = await readAssetNames('90000004', [...ids, ids[0]], { ensureAccess: async () => undefined, post: post as never });
    expect(post.mock.calls.map(([characterId, batch]) => [characterId, batch.length])).toEqual([
      ['90000004', 1000],
      ['90000004', 1000],
      ['90000004', 345],
    ]);
    expect(names.get(1_000_000)).toBe('Crate 1000000');
    expect(names.has(1_000_001)).toBe(false); // "None": never named
    expect(names.has(1_001_000)).toBe(false); // its batch failed
    expect(names.get(1_002_000)).toBe('Crate 1002000');
    expect(names.has(42)).toBe(false);
    expect(names.size).toBe(500 + 173);
  });

  it('asks nothing without access for the pilot or without items, and reads an error status as no names', async () => {
    const post = vi.fn(async () => answer(404, { error: 'Invalid IDs in the request' }));
    expect(await readAssetNames('1', [1, 2], { ensureAccess: () => Promise.reject(new Error('signed out')), post })).toEqual(new Map());
    expect(await readAssetNames('1', [], { ensureAccess: async () => undefined, post })).toEqual(new Map());
    expect(post).not.toHaveBeenCalled();
    expect(await readAssetNames('1', [1], { ensureAccess: async () => undefined, post })).toEqual(new Map());
  });

  it('names assembled ships and whatever holds other items', () => {
    const table = assetTableFromRows([
      { item_id: 1, type_id: 648, location_id: 60011866, location_type: 'station', location_flag: 'Hangar', is_singleton: true, quantity: 1 },
      { item_id: 2, type_id: 648, location_id: 60011866, location_type: 'station', location_flag: 'Hangar', is_singleton: false, quantity: 3 },
      { item_id: 3, type_id: 3465, location_id: 60011866, location_type: 'station', location_flag: 'Hangar', is_singleton: true, quantity: 1 },
      { item_id: 4, type_id: 34, location_id: 3, location_type: 'item', location_flag: 'Locked', is_singleton: false, quantity: 9 },
      { item_id: 5, type_id: 34, location_id: 60011866, location_type: 'station', location_flag: 'Hangar', is_singleton: false, quantity: 9 },
    ]);
    expect(nameableItems(table, (typeId) => typeId === 648)).toEqual([1, 3]);
  });

  it('reads the names of a table once, and again on the next visit when a batch was missed', async () => {
    const table = assetTableFromRows([
      { item_id: 7, type_id: 648, location_id: 60011866, location_type: 'station', location_flag: 'Hangar', is_singleton: true, quantity: 1 },
    ]);
    let fail = true;
    const post = vi.fn(async () => (fail ? answer(503, {}) : answer(200, [{ item_id: 7, name: 'Mule' }])));
    const deps = { ensureAccess: async () => undefined, post };
    const isShip = (typeId: number) => typeId === 648;
    expect(await givenNamesOf('1', table, isShip, deps)).toEqual(new Map());
    fail = false;
    expect(await givenNamesOf('1', table, isShip, deps)).toEqual(new Map([[7, 'Mule']]));
    expect(await givenNamesOf('1', table, isShip, deps)).toEqual(new Map([[7, 'Mule']]));
    expect(post).toHaveBeenCalledTimes(2);
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { loadWormholes, WORMHOLES_KEY } from './wormholeConnection';

beforeEach(() => localStorage.clear());

describe('the wormhole log', () => {
  it('reads connections by type, skipping a blank destination', () => {
    localStorage.setItem(
      WORMHOLES_KEY,
      JSON.stringify([
        { id: 'w1', origin: 'Brapelille', destination: 'J123456', lifetime: 3, mass: 'Reduced', discoveredAt: 'now', bookmarkCreated: 1 },
        { id: 'w2', destination: ' ' },
      ]),
    );
    expect(loadWormholes().records).toEqual([
      { id: 'w1', origin: 'Brapelille', destination: 'J123456', lifetime: '', mass: 'Reduced', discoveredAt: 'now', notes: '', bookmarkCreated: false },
    ]);
  });
});

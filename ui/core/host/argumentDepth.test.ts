import { describe, expect, it } from 'vitest';
import { MAX_ARGUMENT_LEVELS, nestedDeeperThan, tooDeeplyNestedText } from './argumentDepth';

const chain = (levels: number) => {
  let value: Record<string, unknown> = { path: '/v3/universe/types/34/' };
  for (let level = 1; level < levels; level += 1) value = { inner: value };
  return value;
};

describe('nestedDeeperThan', () => {
  it.each([
    ['a flat call', { path: '/v1/markets/' }, false],
    ['the deepest the host takes', chain(MAX_ARGUMENT_LEVELS), false],
    ['one level more', chain(MAX_ARGUMENT_LEVELS + 1), true],
    ['100,000 levels', chain(100_000), true],
    ['arrays count as levels', { list: [[[['x']]]] }, false],
  ])('%s', (_, value, deeper) => {
    expect(nestedDeeperThan(value, MAX_ARGUMENT_LEVELS)).toBe(deeper);
  });

  it('walks shared parts once per level, and takes a cycle as too deep', () => {
    let shared: Record<string, unknown> = {};
    for (let level = 0; level < 40; level += 1) shared = { left: shared, right: shared };
    expect(nestedDeeperThan(shared, MAX_ARGUMENT_LEVELS)).toBe(false);  // 2^40 paths, 41 objects
    const cycle: Record<string, unknown> = {};
    cycle.self = cycle;
    expect(nestedDeeperThan(cycle, MAX_ARGUMENT_LEVELS)).toBe(true);
  });

  it('speaks as the host does', () => {
    expect(tooDeeplyNestedText('fetch_eve_esi')).toBe(
      'invalid args for command `fetch_eve_esi`: the arguments are nested more than 64 levels deep.');
  });
});

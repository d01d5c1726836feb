// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readLocalLog, writeBackAtOpen, writeLocalLog } from './localLog';

const KEY = 'orvella.test-log.v1';
// Keeps objects with a text `title`, as the logs' own readers keep their records.
const readTitled = (value: unknown) =>
  typeof value === 'object' && value !== null && typeof (value as { title?: unknown }).title === 'string'
    ? (value as { title: string })
    : undefined;
const load = () => readLocalLog(KEY, readTitled);
const save = (records: readonly { title: string }[]) => writeLocalLog(KEY, records);

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('a local log', () => {
  it('reads absent, not JSON and not a list as an empty list', () => {
    expect(load()).toEqual({ records: [], state: 'absent' });
    localStorage.setItem(KEY, '[]');
    expect(load()).toEqual({ records: [], state: 'read', current: true });
    for (const stored of ['{not json', '{"a":1}', '"x"', '7', 'null']) {
      localStorage.setItem(KEY, stored);
      expect(load()).toEqual({ records: [], state: 'unreadable' });
    }
  });

  it('skips junk elements and keeps the rest in order', () => {
    localStorage.setItem(KEY, JSON.stringify([null, 7, 'text', [], {}]));
    expect(load()).toEqual({ records: [], state: 'read', current: false });
    localStorage.setItem(KEY, JSON.stringify([{ title: 'b' }, 3, { title: 'a' }]));
    expect(load().records).toEqual([{ title: 'b' }, { title: 'a' }]);
  });

  it('writes back at open only a list that was read and is not stored as it is', () => {
    localStorage.setItem(KEY, '{broken');
    writeBackAtOpen(load(), save);
    expect(localStorage.getItem(KEY)).toBe('{broken');
    localStorage.removeItem(KEY);
    writeBackAtOpen(load(), save);
    expect(localStorage.getItem(KEY)).toBe('[]');
    localStorage.setItem(KEY, JSON.stringify([{ title: 'a' }, 5]));
    writeBackAtOpen(load(), save);
    expect(localStorage.getItem(KEY)).toBe('[{"title":"a"}]');
  });

  it('writes the same text as the whole list serialised, after records were replaced, added and removed', () => {
    const first = [{ title: 'a', extra: { n: 1 } }, { title: 'b "quoted"\n' }, { title: 'c' }];
    save(first);
    expect(localStorage.getItem(KEY)).toBe(JSON.stringify(first));
    const next = [{ title: 'new' }, first[0], { ...first[1], title: 'B' }];
    save(next);
    expect(localStorage.getItem(KEY)).toBe(JSON.stringify(next));
    expect(load()).toMatchObject({ state: 'read', current: true });
  });

  it('passes a refused write on to the caller, except at open', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    expect(() => save([{ title: 'a' }])).toThrow(/quota/);
    expect(() => writeBackAtOpen(load(), save)).not.toThrow();
  });
});

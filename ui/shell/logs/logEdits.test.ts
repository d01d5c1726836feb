import { describe, expect, it } from 'vitest';
import { removeRecords, replaceRecord, restoreRecords } from './logEdits';

const log = (ids: string) => ids.split('').map((id) => ({ id, text: id }));
const ids = (list: readonly { id: string }[]) => list.map((record) => record.id).join('');

describe('editing a log in place', () => {
  it('replaces the record of the same ID where it stands, or answers undefined when it is gone', () => {
    expect(replaceRecord(log('abc'), { id: 'b', text: 'B' })).toEqual([
      { id: 'a', text: 'a' },
      { id: 'b', text: 'B' },
      { id: 'c', text: 'c' },
    ]);
    expect(replaceRecord(log('ac'), { id: 'b', text: 'B' })).toBeUndefined();
  });
});

describe('removing and putting back', () => {
  it.each([
    // list, removed, changes made before the undo, list after the undo
    ['abcde', 'c', (list: string) => list, 'abcde'],
    ['abcde', 'a', (list: string) => list, 'abcde'],
    ['abcde', 'e', (list: string) => list, 'abcde'],
    ['abcdefg', 'bcf', (list: string) => list, 'abcdefg'],
    ['abcde', 'abcde', (list: string) => list, 'abcde'],
    // a new entry logged meanwhile stays first; the removed one returns beside its neighbours
    ['abcde', 'c', (list: string) => `n${list}`, 'nabcde'],
    // the neighbour below was deleted meanwhile: the one above holds the place
    ['abcde', 'c', (list: string) => list.replace('d', ''), 'abce'],
    // both neighbours gone: the old position
    ['abcde', 'c', () => 'ae', 'aec'],
  ])('%s without %s comes back in place', (start, removed, meanwhile, expected) => {
    const { list, removal } = removeRecords(log(start), (record) => removed.includes(record.id));
    expect(ids(list)).toBe(start.replace(new RegExp(`[${removed}]`, 'g'), ''));
    expect(removal.count).toBe(removed.length);
    const changed = log(meanwhile(ids(list)));
    expect(ids(restoreRecords(changed, removal))).toBe(expected);
  });

  it('puts a record back only once', () => {
    const { list, removal } = removeRecords(log('abc'), (record) => record.id === 'b');
    const restored = restoreRecords(list, removal);
    expect(ids(restoreRecords(restored, removal))).toBe('abc');
  });

  it('keeps every other field of a restored record', () => {
    const start = [{ id: 'a', text: 'keep', extra: { nested: true } }, { id: 'b', text: 'b', extra: {} }];
    const { list, removal } = removeRecords(start, (record) => record.id === 'a');
    expect(restoreRecords(list, removal)).toEqual(start);
  });
});

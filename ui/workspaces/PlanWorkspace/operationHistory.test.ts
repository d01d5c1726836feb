// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addOperation,
  describeOperation,
  loadOperationHistory,
  OPERATION_HISTORY_KEY,
  OPERATION_NOT_SAVED,
  parseDurationMinutes,
  RESULT_NOT_SAVED,
  resultFields,
  updateOperation,
  type PlannedOperation,
} from './operationHistory';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

function operation(id: string): PlannedOperation {
  return {
    id,
    createdAt: '2026-12-15T18:00:00.000Z',
    activity: 'MINE',
    characterName: 'Aura Vesper',
    characterId: '90000001',
    shipName: 'Venture',
    shipItemId: 1_000_000_000_101,
    destinationName: 'Dodixie',
    routeJumps: 15,
    timeWindow: '1 HOUR',
  };
}

function refuseWrites() {
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
    throw new DOMException('full', 'QuotaExceededError');
  });
}

describe('operation history', () => {
  it('prepends saves and drops the oldest on the 31st', () => {
    for (let n = 1; n <= 30; n += 1) addOperation(operation(`op-${n}`));
    expect(loadOperationHistory()).toHaveLength(30);
    const list = addOperation(operation('op-31'));
    expect(list).toHaveLength(30);
    expect(list[0].id).toBe('op-31');
    expect(list.at(-1)!.id).toBe('op-2');
    expect(loadOperationHistory()).toEqual(list);
  });

  it.each([
    ['not JSON', '[{'],
    ['an object', '{"id":"a","createdAt":"x"}'],
    ['null', 'null'],
  ])('reads %s as empty, and a later save starts a new list', (_case, text) => {
    localStorage.setItem(OPERATION_HISTORY_KEY, text);
    expect(loadOperationHistory()).toEqual([]);
    expect(addOperation(operation('new')).map((entry) => entry.id)).toEqual(['new']);
  });

  it('drops entries without a text id or createdAt and keeps the rest as stored', () => {
    const kept = { id: 'b', createdAt: 'x', futureField: { a: 1 } };
    localStorage.setItem(
      OPERATION_HISTORY_KEY,
      JSON.stringify([{ id: 1, createdAt: 'x' }, { id: 'a' }, 'text', null, [], kept]),
    );
    expect(loadOperationHistory()).toEqual([kept]);
  });

  it('records a result on one entry and keeps fields it does not know', () => {
    localStorage.setItem(
      OPERATION_HISTORY_KEY,
      JSON.stringify([{ ...operation('a'), futureField: 7 }, operation('b')]),
    );
    const list = updateOperation('a', resultFields('12.6', '  good haul ', new Date('2026-12-15T19:00:00Z')));
    expect(list[0]).toEqual({
      ...operation('a'),
      futureField: 7,
      completedAt: '2026-12-15T19:00:00.000Z',
      manualDurationMinutes: 13,
      manualOutcome: 'good haul',
    });
    expect(loadOperationHistory()).toEqual(list);
    expect(updateOperation('a', resultFields('', '   '))[0]).not.toHaveProperty('manualDurationMinutes');
    expect(loadOperationHistory()[0]).not.toHaveProperty('manualOutcome');
  });

  it('throws a sentence and changes nothing when storage refuses', () => {
    addOperation(operation('a'));
    refuseWrites();
    expect(() => addOperation(operation('b'))).toThrow(OPERATION_NOT_SAVED);
    expect(() => updateOperation('a', resultFields('5', 'done'))).toThrow(RESULT_NOT_SAVED);
    vi.restoreAllMocks();
    expect(loadOperationHistory()).toEqual([operation('a')]);
  });

  it.each([
    ['0', undefined],
    ['-3', undefined],
    ['abc', undefined],
    ['', undefined],
    ['0.4', undefined],
    ['Infinity', undefined],
    ['12.6', 13],
    [' 45 ', 45],
  ])('reads the duration %j as %j minutes', (text, expected) => {
    expect(parseDurationMinutes(text)).toBe(expected);
  });

  it('describes an entry of any shape without throwing', () => {
    expect(
      describeOperation({ id: 'a', createdAt: 'x', preparationChecklist: 'not a list', shipName: 4, routeJumps: -1, manualDurationMinutes: 0 }),
    ).toEqual({ id: 'a', createdAt: 'x', activity: 'OPERATION', shipName: 'Unknown ship', timeWindow: 'time not recorded' });
    expect(describeOperation({ ...operation('a'), preparationChecklist: ['One.', 2] } as never)).toMatchObject({
      shipName: 'Venture',
      destinationName: 'Dodixie',
      routeJumps: 15,
      preparationChecklist: ['One.'],
    });
  });
});

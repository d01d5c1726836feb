// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  DRAFT_ACTIVITY_KEY,
  DRAFT_NOT_SAVED,
  loadDraftActivity,
  loadOperationDraft,
  OPERATION_DRAFT_KEY,
  saveDraftActivity,
  saveOperationDraft,
  type OperationDraft,
} from './operationDraft';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

const draft: OperationDraft = {
  characterId: '90000001',
  activity: 'MINE',
  shipItemId: 1_000_000_000_101,
  origin: 'Jita',
  destination: 'Dodixie',
  timeWindow: '1 HOUR',
  checklist: ['One.', 'Two.'],
  context: 'Venture at Jita.',
};

describe('operation draft store', () => {
  it('writes the draft with its activity and reads it back only for its pilot', () => {
    saveOperationDraft(draft);
    expect(localStorage.getItem(DRAFT_ACTIVITY_KEY)).toBe('MINE');
    expect(loadOperationDraft('90000001')).toEqual(draft);
    expect(loadOperationDraft('90000002')).toBeUndefined();
  });

  it.each([
    ['not JSON', '{"characterId":'],
    ['a list', '[]'],
    ['another pilot', { characterId: '90000002' }],
    ['a numeric pilot id', { characterId: 90000001 }],
    ['an unknown activity', { activity: 'SALVAGE' }],
    ['a lower-case activity', { activity: 'mine' }],
    ['a fractional ship id', { shipItemId: 1.5 }],
    ['an unsafe ship id', { shipItemId: 2 ** 60 }],
    ['a missing origin', { origin: undefined }],
    ['a null destination', { destination: null }],
    ['a numeric context', { context: 3 }],
    ['an unknown window', { timeWindow: '3 HOURS' }],
    ['a text checklist', { checklist: 'One.' }],
    ['a checklist with a number', { checklist: ['One.', 2] }],
  ])('reads %s as absent', (_case, change) => {
    const text = typeof change === 'string' ? change : JSON.stringify({ ...draft, ...change });
    localStorage.setItem(OPERATION_DRAFT_KEY, text);
    expect(loadOperationDraft('90000001')).toBeUndefined();
  });

  it('accepts an empty origin, destination and checklist', () => {
    localStorage.setItem(OPERATION_DRAFT_KEY, JSON.stringify({ ...draft, origin: '', destination: '', checklist: [] }));
    expect(loadOperationDraft('90000001')).toMatchObject({ origin: '', destination: '', checklist: [] });
  });

  it.each([
    ['HAUL', 'HAUL'],
    ['"HAUL"', undefined],
    ['haul', undefined],
    ['', undefined],
  ])('reads the draft activity %j as %j', (text, expected) => {
    localStorage.setItem(DRAFT_ACTIVITY_KEY, text);
    expect(loadDraftActivity()).toBe(expected);
  });

  it('turns a refused write into a sentence', () => {
    saveDraftActivity('PVE');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => saveOperationDraft(draft)).toThrow(DRAFT_NOT_SAVED);
    vi.restoreAllMocks();
    expect(loadOperationDraft('90000001')).toBeUndefined();
    expect(loadDraftActivity()).toBe('PVE');
  });
});

import { describe, expect, it } from 'vitest';
import { removeRecords, restoreRecords } from '../../shell/logs/logEdits';
import {
  ALL_GROUPS,
  ALL_SYSTEMS,
  createSignature,
  editSignature,
  EMPTY_SIGNATURE_FORM,
  filterSignatures,
  loggedAgo,
  loggedSystems,
  signatureForm,
  STALE_ONLY,
  staleCount,
  systemKey,
} from './explorationRules';
import type { SignatureRecord } from './signatureRecord';

const NOW = Date.parse('2026-12-15T12:00:00.000Z');
const daysAgo = (days: number) => new Date(NOW - days * 86_400_000).toISOString();
const signature = (id: string, system: string, fields: Partial<SignatureRecord> = {}): SignatureRecord => ({
  id, signatureId: id.toUpperCase(), system, group: 'DATA', siteName: '', scanStrength: '', notes: '', bookmarked: false, loggedAt: daysAgo(0), ...fields,
});

describe('editing a signature', () => {
  it('takes the form’s values and keeps its ID, logged time and other fields', () => {
    const logged = { ...signature('abc-123', 'Hek', { loggedAt: daysAgo(5), notes: 'two cans' }), sharedBy: 'Kade' };
    const form = { ...signatureForm(logged), siteName: 'Unsecured Frontier Server', group: 'RELIC', notes: 'two cans, looted' };
    expect(editSignature(logged, form)).toEqual({ ...logged, siteName: 'Unsecured Frontier Server', group: 'RELIC', notes: 'two cans, looted' });
    expect(editSignature(logged, { ...form, signatureId: '  ' })).toBeUndefined();
  });

  it('logs a new signature with the time it was saved', () => {
    const record = createSignature({ ...EMPTY_SIGNATURE_FORM, signatureId: 'XYZ-001' }, 'n1', new Date(NOW));
    expect(record).toMatchObject({ id: 'n1', signatureId: 'XYZ-001', system: 'Brapelille', loggedAt: '2026-12-15T12:00:00.000Z' });
  });
});

describe('the signature log’s systems, filter and stale marks', () => {
  const log = [
    signature('a', 'Hek', { siteName: 'Central Guristas Survey Site' }),
    signature('b', ' hek', { group: 'RELIC', loggedAt: daysAgo(4) }),
    signature('c', 'Amarr', { notes: 'Guristas again', loggedAt: daysAgo(3) }),
    signature('d', 'HEK', { group: 'GAS', loggedAt: daysAgo(10) }),
  ];

  it('names each system once whatever its spelling, with its count', () => {
    expect(loggedSystems(log)).toEqual([
      { name: 'Amarr', key: 'amarr', count: 1 },
      { name: 'Hek', key: 'hek', count: 3 },
    ]);
  });

  it.each([
    [{ text: '', group: ALL_GROUPS, system: ALL_SYSTEMS }, 'abcd'],
    [{ text: 'GURISTAS', group: ALL_GROUPS, system: ALL_SYSTEMS }, 'ac'],
    [{ text: 'guristas', group: ALL_GROUPS, system: 'hek' }, 'a'],
    [{ text: '', group: 'RELIC', system: ALL_SYSTEMS }, 'b'],
    [{ text: '', group: STALE_ONLY, system: 'hek' }, 'bd'],
    [{ text: 'zzz', group: ALL_GROUPS, system: ALL_SYSTEMS }, ''],
  ])('%j shows %s', (filter, expected) => {
    expect(filterSignatures(log, filter, NOW).map((record) => record.id).join('')).toBe(expected);
  });

  it('marks signatures older than three days stale and says how old', () => {
    expect(staleCount(log, NOW)).toBe(2);
    expect(loggedAgo(log[1], NOW)).toBe('4 DAYS AGO');
    expect(loggedAgo(log[0], NOW + 86_400_000)).toBe('1 DAY AGO');
  });

  it('deletes every signature of a system at once, and the undo puts each back in its place', () => {
    const { list, removal } = removeRecords(log, (record) => systemKey(record.system) === 'hek');
    expect(list.map((record) => record.id)).toEqual(['c']);
    expect(removal.count).toBe(3);
    const newer = signature('n', 'Rens');
    expect(restoreRecords([newer, ...list], removal).map((record) => record.id)).toEqual(['n', 'a', 'b', 'c', 'd']);
  });
});

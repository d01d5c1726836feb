// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { writeBackAtOpen } from '../../core/storage/localLog';
import { isStale, loadSignatures, readSignatureRecord, saveSignatures, SIGNATURES_KEY } from './signatureRecord';

const signature = (fields: Record<string, unknown> = {}) => ({
  id: 'a1',
  signatureId: 'ABC-123',
  system: 'Brapelille',
  group: 'RELIC',
  siteName: 'Crumbling Site',
  scanStrength: '72%',
  notes: '',
  bookmarked: false,
  loggedAt: '2026-12-14T09:00:00.000Z',
  ...fields,
});

beforeEach(() => localStorage.clear());

describe('the signature log', () => {
  it('reads every signature field by type and keeps other fields', () => {
    localStorage.setItem(
      SIGNATURES_KEY,
      JSON.stringify([
        signature({ siteName: {}, scanStrength: 72, notes: null, bookmarked: 'yes', group: 'MINING', extra: [1] }),
        signature({ signatureId: '   ' }),
        signature({ id: 'a2', bookmarked: true }),
      ]),
    );
    const { records } = loadSignatures();
    expect(records).toEqual([
      signature({ siteName: '', scanStrength: '', notes: '', bookmarked: false, group: 'MINING', extra: [1] }),
      signature({ id: 'a2', bookmarked: true }),
    ]);
  });

  it('counts a signature stored without a readable time from the first reading, and marks it stale three days on', () => {
    const readAt = new Date('2026-12-15T12:00:00.000Z');
    const [old, untimed] = [signature(), signature({ loggedAt: 5 })].map((value) => readSignatureRecord(value, undefined, readAt)!);
    expect(untimed.loggedAt).toBe('2026-12-15T12:00:00.000Z');
    const at = (iso: string) => Date.parse(iso);
    expect([old, untimed].map((record) => isStale(record, at('2026-12-17T09:00:00.000Z')))).toEqual([false, false]);
    expect([old, untimed].map((record) => isStale(record, at('2026-12-17T09:00:00.001Z')))).toEqual([true, false]);
    expect(isStale(untimed, at('2026-12-18T12:00:00.001Z'))).toBe(true);
  });

  it('drops the seed record and gives records without an ID a fresh one', () => {
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([signature({ id: 'seed-sig' }), signature({ id: 5 })]));
    const list = loadSignatures();
    expect(list.records).toHaveLength(1);
    expect(list.records[0].id).toMatch(/^[0-9a-f-]{36}$/);
    writeBackAtOpen(list, saveSignatures);
    expect(JSON.parse(localStorage.getItem(SIGNATURES_KEY)!)).toEqual(list.records);
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { writeBackAtOpen } from '../../core/storage/localLog';
import { loadSignatures, saveSignatures, SIGNATURES_KEY } from './signatureRecord';

const signature = (fields: Record<string, unknown> = {}) => ({
  id: 'a1',
  signatureId: 'ABC-123',
  system: 'Brapelille',
  group: 'RELIC',
  siteName: 'Crumbling Site',
  scanStrength: '72%',
  notes: '',
  bookmarked: false,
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

  it('drops the seed record and gives records without an ID a fresh one', () => {
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([signature({ id: 'seed-sig' }), signature({ id: 5 })]));
    const list = loadSignatures();
    expect(list.records).toHaveLength(1);
    expect(list.records[0].id).toMatch(/^[0-9a-f-]{36}$/);
    writeBackAtOpen(list, saveSignatures);
    expect(JSON.parse(localStorage.getItem(SIGNATURES_KEY)!)).toEqual(list.records);
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  loadNotes,
  loadSignatures,
  loadWormholes,
  NOTES_KEY,
  saveSignatures,
  SIGNATURES_KEY,
  WORMHOLES_KEY,
  writeBackAtOpen,
} from './recordStores';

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
afterEach(() => vi.restoreAllMocks());

describe('local record stores', () => {
  const loaders = [
    ['signatures', SIGNATURES_KEY, loadSignatures],
    ['wormholes', WORMHOLES_KEY, loadWormholes],
    ['notes', NOTES_KEY, loadNotes],
  ] as const;

  it.each(loaders)('%s: absent, not JSON and not a list read as an empty list', (_name, key, load) => {
    expect(load()).toEqual({ records: [], state: 'absent' });
    localStorage.setItem(key, '[]');
    expect(load()).toEqual({ records: [], state: 'read', current: true });
    for (const stored of ['{not json', '{"a":1}', '"x"', '7', 'null']) {
      localStorage.setItem(key, stored);
      expect(load()).toEqual({ records: [], state: 'unreadable' });
    }
  });

  it.each(loaders)('%s: junk elements are skipped, the rest kept in order', (_name, key, load) => {
    localStorage.setItem(key, JSON.stringify([null, 7, 'text', [], {}]));
    expect(load()).toEqual({ records: [], state: 'read', current: false });
  });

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

  it('writes back at open only a list that was read', () => {
    localStorage.setItem(SIGNATURES_KEY, '{broken');
    writeBackAtOpen(loadSignatures(), saveSignatures);
    expect(localStorage.getItem(SIGNATURES_KEY)).toBe('{broken');
    localStorage.removeItem(SIGNATURES_KEY);
    writeBackAtOpen(loadSignatures(), saveSignatures);
    expect(localStorage.getItem(SIGNATURES_KEY)).toBe('[]');
  });

  it('passes a refused write on to the caller, except at open', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    expect(() => saveSignatures([signature()])).toThrow(/quota/);
    expect(() => writeBackAtOpen(loadSignatures(), saveSignatures)).not.toThrow();
  });

  it('reads wormholes and notes by type, skipping a blank destination or title', () => {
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
    localStorage.setItem(NOTES_KEY, JSON.stringify([{ id: 'n1', title: 'Hek', body: {}, category: 'SYSTEM', updatedAt: '1/2/2026' }, { title: '' }]));
    expect(loadNotes().records).toEqual([{ id: 'n1', title: 'Hek', body: '', category: 'SYSTEM', updatedAt: '1/2/2026' }]);
  });
});

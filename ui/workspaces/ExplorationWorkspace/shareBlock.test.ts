import { describe, expect, it } from 'vitest';
import { buildShareBlock, copiedMessage, importedMessage, importShareBlock, SHARE_BLOCK_FORMAT } from './shareBlock';
import { SIGNATURE_GROUPS, type SignatureRecord } from './signatureRecord';

const entry = (fields: Record<string, unknown> = {}) => ({
  id: 'sender-1',
  signatureId: 'XYZ-987',
  system: 'Hek',
  group: 'DATA',
  siteName: 'Central Guristas Survey Site',
  scanStrength: '100%',
  notes: 'Two cans',
  bookmarked: true,
  loggedAt: '2026-12-14T09:00:00.000Z',
  ...fields,
});
const block = (signatures: unknown, format: unknown = SHARE_BLOCK_FORMAT) =>
  JSON.stringify({ format, exportedAt: '2026-12-15T10:00:00.000Z', signatures });

function counter() {
  let next = 0;
  return () => `new-${(next += 1)}`;
}

describe('importShareBlock', () => {
  it.each([
    ['bad JSON', '{"format":'],
    ['null', 'null'],
    ['a list', '[]'],
    ['a string', '"x"'],
    ['a number', '7'],
    ['format with a trailing blank', block([entry()], 'orvella-signatures-v1 ')],
    ['format in upper case', block([entry()], 'ORVELLA-SIGNATURES-V1')],
    ['no format', JSON.stringify({ signatures: [entry()] })],
    ['signatures not a list', block({ 0: entry() })],
    ['no kept entry', block([entry({ group: 'MINING' }), entry({ system: 5 }), entry({ signatureId: '  ' }), 'x', null])],
    ['empty list', block([])],
  ])('refuses %s', (_name, text) => {
    expect(importShareBlock(text)).toBeUndefined();
  });

  it('keeps valid entries in block order with fresh distinct IDs', () => {
    const kept = importShareBlock(
      block([entry({ signatureId: 'AAA-111' }), entry({ group: 'MINING' }), entry({ signatureId: 'BBB-222', group: 'RELIC' })]),
      counter(),
    )!;
    expect(kept.map((record) => [record.id, record.signatureId, record.group])).toEqual([
      ['new-1', 'AAA-111', 'DATA'],
      ['new-2', 'BBB-222', 'RELIC'],
    ]);
    const [first, second] = importShareBlock(block([entry(), entry()]))!;
    expect(first.id).not.toBe(second.id);
    expect(first.id).not.toBe('sender-1');
  });

  it('reads object-valued fields as empty text and bookmarked only when true', () => {
    const [record] = importShareBlock(
      block([entry({ siteName: {}, scanStrength: [72], notes: 3, bookmarked: 'true', extra: { kept: 1 } })]),
      counter(),
    )!;
    expect(record).toEqual({
      ...entry({ siteName: '', scanStrength: '', notes: '', bookmarked: false, extra: { kept: 1 } }),
      id: 'new-1',
    });
  });

  it('keeps the time a sender logged a signature, and counts one without a readable time from the import', () => {
    const importedAt = new Date('2026-12-15T12:00:00.000Z');
    const records = importShareBlock(block([entry(), entry({ loggedAt: 'last week' }), entry({ loggedAt: undefined })]), counter(), importedAt)!;
    expect(records.map((record) => record.loggedAt)).toEqual(['2026-12-14T09:00:00.000Z', importedAt.toISOString(), importedAt.toISOString()]);
  });

  it('keeps a "__proto__" field as plain data without touching the prototype', () => {
    const text = `{"format":"${SHARE_BLOCK_FORMAT}","signatures":[{"signatureId":"P-1","system":"Hek","group":"GAS","__proto__":{"bookmarked":true,"polluted":1}}]}`;
    const [record] = importShareBlock(text)!;
    expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
    expect(record.bookmarked).toBe(false);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.keys(record)).toContain('__proto__');
  });

  it('reproduces every field but the ID after an export and import', () => {
    const log: SignatureRecord[] = [
      { ...entry(), id: 'mine-1' },
      { ...entry({ signatureId: 'QQQ-000', group: 'WORMHOLE', siteName: '', scanStrength: '', notes: '', bookmarked: false }), id: 'mine-2' },
    ];
    const text = buildShareBlock(log, new Date('2026-12-15T10:00:00.000Z'));
    expect(text.split('\n')[1]).toBe('  "format": "orvella-signatures-v1",');
    const back = importShareBlock(text, counter())!;
    expect(back).toEqual(log.map((record, index) => ({ ...record, id: `new-${index + 1}` })));
  });

  it('never throws on mutated blocks and keeps only well-formed records', () => {
    let seed = 0x5eed;
    const random = () => {
      seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const pick = <T,>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
    const junk = [null, 0, -1, 1e308, true, false, '', ' ', 'MINING', 'RELIC', [], [1], {}, { a: 1 }, '__proto__'];
    const fields = ['id', 'signatureId', 'system', 'group', 'siteName', 'scanStrength', 'notes', 'bookmarked', 'loggedAt', '__proto__', 'constructor'];
    let kept = 0;
    const faults: string[] = [];
    for (let round = 0; round < 1000; round += 1) {
      const signatures: unknown[] = Array.from({ length: 1 + Math.floor(random() * 4) }, () => {
        const value: Record<string, unknown> = entry({ group: pick(SIGNATURE_GROUPS) });
        for (let change = Math.floor(random() * 4); change > 0; change -= 1) {
          const field = pick(fields);
          if (random() < 0.3) delete value[field];
          else Object.defineProperty(value, field, { value: pick(junk), enumerable: true, writable: true, configurable: true });
        }
        return random() < 0.05 ? pick(junk) : value;
      });
      let text = block(signatures, random() < 0.1 ? pick(junk) : SHARE_BLOCK_FORMAT);
      if (random() < 0.1) text = text.slice(0, Math.floor(random() * text.length));
      const records = importShareBlock(text) ?? [];
      kept += records.length;
      for (const record of records) {
        const wellFormed =
          Object.getPrototypeOf(record) === Object.prototype &&
          ['id', 'signatureId', 'system', 'siteName', 'scanStrength', 'notes'].every((field) => typeof record[field] === 'string') &&
          record.signatureId.trim() !== '' &&
          (SIGNATURE_GROUPS as readonly string[]).includes(record.group) &&
          typeof record.bookmarked === 'boolean' &&
          Number.isFinite(Date.parse(record.loggedAt));
        if (!wellFormed) faults.push(JSON.stringify(record));
      }
    }
    expect(faults).toEqual([]);
    expect(kept).toBeGreaterThan(500);
  });
});

describe('share messages', () => {
  it.each([
    [1, '1 signature copied for sharing.', '1 shared signature imported as MANUAL data.'],
    [2, '2 signatures copied for sharing.', '2 shared signatures imported as MANUAL data.'],
    [0, '0 signatures copied for sharing.', '0 shared signatures imported as MANUAL data.'],
    [10000, '10,000 signatures copied for sharing.', '10,000 shared signatures imported as MANUAL data.'],
  ])('%i', (count, copied, imported) => {
    expect(copiedMessage(count)).toBe(copied);
    expect(importedMessage(count)).toBe(imported);
  });
});

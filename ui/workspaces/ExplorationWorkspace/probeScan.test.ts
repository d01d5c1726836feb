import { describe, expect, it } from 'vitest';
import { parseProbeScan, readDistanceAu, readStrength } from './probeScan';

const row = (...columns: string[]) => columns.join('\t');

describe('reading the probe scanner copy', () => {
  it('reads full and partial rows in scanner order, with the group from the type', () => {
    const text = [
      row('ABC-123', 'Cosmic Signature', 'Data Site', 'Unsecured Frontier Server', '100.0%', '4.32 AU'),
      row('def-456', 'Cosmic Signature', '', '', '0.0%', '12.8 AU'),
      row('GHI-789', 'Cosmic Signature', 'Wormhole', 'Unstable Wormhole', '100.0%', '0.91 AU'),
      row('JKL-012', 'Cosmic Signature', 'Gas Site', '', '42.4%', '2.05 AU'),
      row('MNO-345', 'Cosmic Signature', 'Ore Site', 'Unusual Ore Deposit', '100.0%', '7.1 AU'),
      '',
    ].join('\r\n');
    expect(parseProbeScan(text)).toEqual({
      rows: [
        { signatureId: 'ABC-123', group: 'DATA', type: 'Data Site', name: 'Unsecured Frontier Server', strength: 100, distanceAu: 4.32 },
        { signatureId: 'DEF-456', group: 'UNKNOWN', type: '', name: '', strength: 0, distanceAu: 12.8 },
        { signatureId: 'GHI-789', group: 'WORMHOLE', type: 'Wormhole', name: 'Unstable Wormhole', strength: 100, distanceAu: 0.91 },
        { signatureId: 'JKL-012', group: 'GAS', type: 'Gas Site', name: '', strength: 42.4, distanceAu: 2.05 },
        { signatureId: 'MNO-345', group: 'UNKNOWN', type: 'Ore Site', name: 'Unusual Ore Deposit', strength: 100, distanceAu: 7.1 },
      ],
      skipped: { anomaly: 0, notSignature: 0, notScannerLine: 0, repeated: 0 },
    });
  });

  it('keeps a row cut short after its group and skips lines that are not signatures, each with its reason', () => {
    const text = [
      'Probe scan results, Hek',
      row('ABC-123', 'Cosmic Signature'),
      row('XYZ-111', 'Cosmic Anomaly', 'Combat Site', 'Guristas Hideaway', '100.0%', '3.1 AU'),
      row('SHP-001', 'Frigate', 'Heron', "Aura's Heron", '100.0%', '120 km'),
      row('ABC-123', 'Cosmic Signature', 'Relic Site', 'Ruins', '100.0%', '4 AU'),
      row('ABC123', 'Cosmic Signature', 'Relic Site', 'Ruins', '100.0%', '4 AU'),
      'ABC-124 Cosmic Signature Relic Site',
      '   ',
    ].join('\n');
    const scan = parseProbeScan(text);
    expect(scan.rows).toEqual([{ signatureId: 'ABC-123', group: 'UNKNOWN', type: '', name: '', strength: undefined, distanceAu: undefined }]);
    expect(scan.skipped).toEqual({ anomaly: 1, notSignature: 1, notScannerLine: 3, repeated: 1 });
  });

  it.each([
    ['German', 'Kosmische Signatur', '100,0%', '4,32 AE', 100, 4.32],
    ['French', 'Signature cosmique', '72,5 %', '1\u202f234\u202fkm', 72.5, 1234 / 149_597_870.7],
    ['Russian', 'Скрытый сигнал', '12,3%', '0,5 а.е.', 12.3, 0.5],
    ['Spanish', 'Señal cósmica', '100,0%', '850 m', 100, 850 / 149_597_870_700],
    ['Japanese', '宇宙のシグネチャ', '100.0%', '4.32 AU', 100, 4.32],
    ['Chinese', '空间信号', '55.0%', '2.2 AU', 55, 2.2],
    ['Korean', '코즈믹 시그니처', '9.9%', '1.5 AU', 9.9, 1.5],
  ])('reads the %s client: its group word and decimal marks', (_language, group, strength, distance, percent, au) => {
    const [read] = parseProbeScan(row('QRS-678', group, '', '', strength, distance)).rows;
    expect(read.signatureId).toBe('QRS-678');
    expect(read.strength).toBeCloseTo(percent, 6);
    expect(read.distanceAu).toBeCloseTo(au, 12);
  });

  it('skips the other languages’ anomalies too', () => {
    const text = [row('AAA-111', 'Kosmische Anomalie'), row('BBB-222', 'Anomalie cosmique'), row('CCC-333', 'Космическая аномалия')].join('\n');
    expect(parseProbeScan(text).skipped.anomaly).toBe(3);
  });

  it.each([
    ['100.0%', 100],
    ['0%', 0],
    ['72,5 %', 72.5],
    ['100.1%', undefined],
    ['72', undefined],
    ['%', undefined],
    ['1.2.3%', undefined],
  ])('strength %j reads %j', (text, expected) => {
    expect(readStrength(text)).toBe(expected);
  });

  it.each([
    ['4.32 AU', 4.32],
    ['1,234 km', 1234 / 149_597_870.7],
    ['1.234 km', 1234 / 149_597_870.7],
    ['1,234.5 km', 1234.5 / 149_597_870.7],
    ['1.234,5 km', 1234.5 / 149_597_870.7],
    ['12,5 km', 12.5 / 149_597_870.7],
    ['1,234 AU', 1.234],
    ['4.32 parsecs', undefined],
    ['', undefined],
    ['AU', undefined],
  ])('distance %j reads %j AU', (text, expected) => {
    const read = readDistanceAu(text);
    if (expected === undefined) expect(read).toBeUndefined();
    else expect(read).toBeCloseTo(expected, 12);
  });
});

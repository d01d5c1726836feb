import { describe, expect, it } from 'vitest';
import { csvFileName, csvText, inventoryCsv } from './inventoryCsv';

describe('CSV', () => {
  it.each([
    ['Tritanium', 'Tritanium'],
    ['Jita IV - Moon 4, Caldari', '"Jita IV - Moon 4, Caldari"'],
    ['The "Mule"', '"The ""Mule"""'],
    ['two\nlines', '"two\nlines"'],
    ['cr\rlf', '"cr\rlf"'],
    ['=HYPERLINK("http://x","y")', '"\'=HYPERLINK(""http://x"",""y"")"'],
    ['+1+1', '"\'+1+1"'],
    ['-2+3', '"\'-2+3"'],
    ['@SUM(A1)', '"\'@SUM(A1)"'],
    ['\tcmd', '"\'\tcmd"'],
    ['\rcmd', '"\'\rcmd"'],
    ['Badger › Cargo', 'Badger › Cargo'],
    ['', ''],
  ])('%j is written as %j', (cell, written) => {
    expect(csvText(cell)).toBe(written);
  });

  it('writes a header and one CRLF line per row, numbers plain', () => {
    const text = inventoryCsv([
      { place: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant', path: 'Badger › Cargo', item: 'Tritanium', quantity: 1250000, kind: 'STACK', typeId: 34, itemId: 1060000000009, unitPrice: 4.5, value: 5625000 },
      { place: 'Player structure', path: 'Hangar', item: '=cmd|\' /C calc\'!A0', quantity: null, kind: 'SINGLETON', typeId: 3465, itemId: null, unitPrice: undefined, value: undefined },
    ]);
    expect(text.split('\r\n')).toEqual([
      'Place,Path,Item,Quantity,Kind,Type ID,Item ID,Unit price (ISK),Value (ISK)',
      'Jita IV - Moon 4 - Caldari Navy Assembly Plant,Badger › Cargo,Tritanium,1250000,STACK,34,1060000000009,4.50,5625000.00',
      'Player structure,Hangar,"\'=cmd|\' /C calc\'!A0",,SINGLETON,3465,,,',
      '',
    ]);
  });

  it('names the file after the pilot and the day', () => {
    expect(csvFileName('Orrin Kael', new Date('2026-12-15T16:00:00Z'))).toBe('orvella-assets-orrin-kael-2026-12-15.csv');
    expect(csvFileName('../..', new Date('2026-12-15T16:00:00Z'))).toBe('orvella-assets-pilot-2026-12-15.csv');
  });
});

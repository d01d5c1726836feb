import { describe, expect, it } from 'vitest';
import { clipboardLine } from './clipboard';

describe('clipboardLine', () => {
  it.each([
    ['Doctrine\n[Vexor, Evil]', 'Doctrine [Vexor, Evil]'],
    ['Windows\r\nbreak', 'Windows break'],
    ['runs\r\n\r\n\tcollapse', 'runs collapse'],
    ['next\u0085line', 'next line'],
    ['line\u2028and\u2029paragraph', 'line and paragraph'],
    ['bell\u0007 null\u0000 delete\u007f', 'bell  null  delete '],
    ['Caldari Navy Hookbill · ☄️ fit', 'Caldari Navy Hookbill · ☄️ fit'],
    ['', ''],
  ])('makes %j one line', (text, line) => {
    expect(clipboardLine(text)).toBe(line);
  });
});

import { describe, expect, it } from 'vitest';
import { decodeHostText, withHostTexts } from './hostTexts';

const bytes = (...values: number[]) => new Uint8Array(values);
const text = (value: string) => [...new TextEncoder().encode(value)];
const FFFD = '\uFFFD';

describe('decodeHostText', () => {
  // The same cases as the host's own repair (tests/gateway/text_decoding_test.cpp).
  it.each([
    ['valid text', bytes(...text('Café € 🚀')), 'Café € 🚀'],
    ['a stray byte', bytes(0x61, 0xff, 0x62), `a${FFFD}b`],
    ['an overlong slash', bytes(0xc0, 0xaf), FFFD + FFFD],
    ['a UTF-16 surrogate', bytes(0xed, 0xa0, 0x80), FFFD + FFFD + FFFD],
    ['a code point above U+10FFFF', bytes(0xf4, 0x90, 0x80, 0x80), FFFD.repeat(4)],
    ['a truncated sequence', bytes(0xe2, 0x82, 0x78), `${FFFD}x`],
    ['a sequence cut off at the end', bytes(...text('end'), 0xf0, 0x9f, 0x9a), `end${FFFD}`],
    ['stray continuation bytes', bytes(0x80, 0x80), FFFD + FFFD],
    ['NUL', bytes(0x6e, 0x00, 0x6b), 'n\0k'],
    ['a byte order mark, kept', bytes(0xef, 0xbb, 0xbf, 0x5b, 0x5d), '\uFEFF[]'],
  ])('%s', (_, input, expected) => {
    expect(decodeHostText(input)).toBe(expected);
  });
});

describe('withHostTexts', () => {
  const reads: string[] = [];
  const reader = async (path: string) => {
    reads.push(path);
    return `text of ${path}`;
  };

  it('puts each left text back where the reply named it, and leaves the rest as it is', async () => {
    reads.length = 0;
    const reply = {
      status: 200,
      body: { $hostText: '/host-text/0a1b' },
      etag: null,
      pages: '3',
      list: [{ $hostText: '/host-text/2c3d' }, 'short'],
    };
    expect(await withHostTexts(reply, reader)).toEqual({
      status: 200,
      body: 'text of /host-text/0a1b',
      etag: null,
      pages: '3',
      list: ['text of /host-text/2c3d', 'short'],
    });
    expect(reads.sort()).toEqual(['/host-text/0a1b', '/host-text/2c3d']);
  });

  it.each([
    ['a plain value', null],
    ['a string', 'refresh-token'],
    ['another key beside it', { $hostText: '/host-text/0a1b', extra: 1 }],
    ['an address elsewhere', { $hostText: 'https://example.invalid/x' }],
    ['not a string', { $hostText: 7 }],
  ])('leaves %s alone', async (_, value) => {
    reads.length = 0;
    expect(await withHostTexts(value, reader)).toEqual(value);
    expect(reads).toEqual([]);
  });

  it('fails with the host\'s sentence when a text cannot be read', async () => {
    const failing = async () => {
      throw new TypeError('Load failed');
    };
    await expect(withHostTexts({ body: { $hostText: '/host-text/gone' } }, failing)).rejects.toThrow(
      'ORVELLA could not complete the request.',
    );
  });
});

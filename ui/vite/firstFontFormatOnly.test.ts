import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { keepFirstFontFormat } from './firstFontFormatOnly';

describe('keepFirstFontFormat', () => {
  it('keeps only the first source of each face and leaves the rest of the rule alone', () => {
    const css = [
      '@font-face {',
      "  font-family: 'Inter';",
      "  src: url(./files/inter-latin-400-normal.woff2) format('woff2'), url(./files/inter-latin-400-normal.woff) format('woff');",
      '  unicode-range: U+0000-00FF;',
      '}',
      "@font-face { src: url(a.woff2) format('woff2'),url(b.woff) format('woff'), url(c.ttf) format('truetype'); }",
      "@font-face { src: url(only.woff2) format('woff2'); }",
    ].join('\n');
    expect(keepFirstFontFormat(css)).toBe(
      [
        '@font-face {',
        "  font-family: 'Inter';",
        "  src: url(./files/inter-latin-400-normal.woff2) format('woff2');",
        '  unicode-range: U+0000-00FF;',
        '}',
        "@font-face { src: url(a.woff2) format('woff2'); }",
        "@font-face { src: url(only.woff2) format('woff2'); }",
      ].join('\n'),
    );
  });

  it('leaves no WOFF file in the stylesheets the UI imports', () => {
    const require = createRequire(import.meta.url);
    for (const sheet of ['@fontsource/inter/400.css', '@fontsource/barlow-condensed/700.css']) {
      const css = readFileSync(require.resolve(sheet), 'utf8');
      const kept = keepFirstFontFormat(css);
      expect(kept).not.toMatch(/\.woff\)/);
      expect(kept.match(/\.woff2\)/g)).toHaveLength(css.match(/\.woff2\)/g)!.length);
    }
  });
});

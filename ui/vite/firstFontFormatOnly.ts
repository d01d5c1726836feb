// The font packages list two formats per face, WOFF2 first and WOFF as a
// fallback for old browsers. The web view always takes the first, so the
// fallback files would only add weight to the executable: this plugin drops
// every format after the first from the packages' @font-face rules before Vite
// collects the files they name.
import type { Plugin } from 'vite';

const fontPackageCss = /[\\/]node_modules[\\/]@fontsource[\\/].*\.css(\?.*)?$/;
const source = String.raw`url\([^)]*\)\s*format\([^)]*\)`;
const sourceList = new RegExp(String.raw`(src:\s*${source})(?:\s*,\s*${source})+`, 'g');

/** `src: A format(x), B format(y);` becomes `src: A format(x);` */
export function keepFirstFontFormat(css: string): string {
  return css.replace(sourceList, '$1');
}

export function firstFontFormatOnly(): Plugin {
  return {
    name: 'orvella:first-font-format-only',
    enforce: 'pre',
    transform(code, id) {
      return fontPackageCss.test(id) ? { code: keepFirstFontFormat(code), map: null } : undefined;
    },
  };
}

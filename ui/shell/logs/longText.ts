// When a row's text is long enough to show only its first lines.

/** A line of a row's text, in CSS pixels (a row's height estimate counts in these). */
export const LINE_HEIGHT = 21;
/** Lines a long text shows before MORE. */
export const SHOWN_LINES = 4;
// More characters than fit in the shown lines of a wide row.
const SHOWN_CHARACTERS = 320;

export function isLongText(text: string): boolean {
  if (text.length > SHOWN_CHARACTERS) return true;
  let lines = 1;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
    lines += 1;
    if (lines > SHOWN_LINES) return true;
  }
  return false;
}

// About how many characters a line of a row's text holds in a log's column at
// the usual window width; only the height estimate of rows not yet drawn uses it.
const CHARACTERS_PER_LINE = 45;

/** About how many lines a row takes to show `text`: its wrapped lines, or a long text's first lines and MORE. */
export function estimatedTextLines(text: string): number {
  if (text === '') return 0;
  if (isLongText(text)) return SHOWN_LINES + 1;
  let lines = 0;
  let start = 0;
  for (let end = text.indexOf('\n'); ; end = text.indexOf('\n', start)) {
    const length = (end < 0 ? text.length : end) - start;
    lines += Math.max(1, Math.ceil(length / CHARACTERS_PER_LINE));
    if (end < 0) return lines;
    start = end + 1;
  }
}

/** The part of a long text its shown lines can hold; the rest waits for MORE. */
export function clippedText(text: string): string {
  let end = SHOWN_CHARACTERS * 2;
  if (text.length <= end) return text;
  // Never half a character made of two code units.
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return text.slice(0, end);
}

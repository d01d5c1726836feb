// When a row's text is long enough to show only its first lines.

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

/** The part of a long text its shown lines can hold; the rest waits for MORE. */
export function clippedText(text: string): string {
  let end = SHOWN_CHARACTERS * 2;
  if (text.length <= end) return text;
  // Never half a character made of two code units.
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return text.slice(0, end);
}

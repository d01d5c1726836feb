// Writing text to the system clipboard. The web view grants it only from a
// user gesture (a real click); anything else is refused.

export const CLIPBOARD_FAILED = 'Clipboard access failed. Focus ORVELLA and try again.';

/** Resolves once the text is on the clipboard; rejects when the clipboard refuses or is missing. */
export async function copyText(text: string): Promise<void> {
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard || typeof clipboard.writeText !== 'function') throw new Error(CLIPBOARD_FAILED);
  await clipboard.writeText(text);
}

// C0 controls (line feed and carriage return among them), DEL, C1 controls
// (next line among them) and Unicode's line and paragraph separators.
function breaksLines(code: number): boolean {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code === 0x2028 || code === 0x2029;
}

/**
 * Outside text (a fit or item name, a pilot's name, a stored title) made fit
 * for one line of a clipboard text that another program reads line by line:
 * each run of line breaks and other control characters becomes one space, so
 * a name can never add lines of its own.
 */
export function clipboardLine(text: string): string {
  let line = '';
  let inRun = false;
  for (const char of text) {
    if (breaksLines(char.codePointAt(0) ?? 0)) {
      if (!inRun) line += ' ';
      inRun = true;
    } else {
      line += char;
      inRun = false;
    }
  }
  return line;
}

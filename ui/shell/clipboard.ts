// Writing text to the system clipboard. The web view grants it only from a
// user gesture (a real click); anything else is refused.

export const CLIPBOARD_FAILED = 'Clipboard access failed. Focus ORVELLA and try again.';

/** Resolves once the text is on the clipboard; rejects when the clipboard refuses or is missing. */
export async function copyText(text: string): Promise<void> {
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard || typeof clipboard.writeText !== 'function') throw new Error(CLIPBOARD_FAILED);
  await clipboard.writeText(text);
}

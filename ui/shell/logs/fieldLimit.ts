// How much text a log form's field takes. A megabyte pasted without a break
// froze the window for seconds while the web view laid it out as one line;
// a field refuses text that would take it past this length instead, says so,
// and keeps everything it held (a refused paste stays on the clipboard).

export const FIELD_LIMIT = 10_000;

/** The sentence a refused insertion shows. */
export function fieldLimitMessage(inserted: number): string {
  return `This field holds at most ${FIELD_LIMIT.toLocaleString()} characters: the ${inserted.toLocaleString()} characters just entered were not added.`;
}

/** Whether a field may go from `before` to `after` characters: a text may always get shorter, or stay within the limit. */
export function fitsFieldLimit(before: number, after: number): boolean {
  return after <= FIELD_LIMIT || after <= before;
}

type TextField = HTMLInputElement | HTMLTextAreaElement;

function isTextField(target: EventTarget | null): target is TextField {
  return target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && typeof target.value === 'string');
}

/**
 * Watches the text fields inside `form`: an insertion (typing, paste, drop)
 * that would take a field past the limit is cancelled before the web view
 * inserts it, and `onRefused` is told how long it was. Answers the cleanup.
 */
export function limitFormFields(form: HTMLFormElement, onRefused: (inserted: number) => void): () => void {
  const check = (event: Event) => {
    const { target } = event;
    if (!isTextField(target) || !(event instanceof InputEvent)) return;
    const inserted = (event.data ?? event.dataTransfer?.getData('text/plain') ?? '').length;
    if (inserted === 0) return;
    const selected = (target.selectionEnd ?? 0) - (target.selectionStart ?? 0);
    const before = target.value.length;
    if (fitsFieldLimit(before, before - selected + inserted)) return;
    event.preventDefault();
    onRefused(inserted);
  };
  form.addEventListener('beforeinput', check);
  return () => form.removeEventListener('beforeinput', check);
}

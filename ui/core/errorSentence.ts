// What a view shows for a failure. Loaders and stores fail with error objects
// carrying a sentence; host commands fail with a bare sentence of their own.

/**
 * What a caller does with a bare text: `fallback` callers (the sign-in panel,
 * the data views) say their own sentence instead, `show` callers show it.
 */
export type BareText = 'fallback' | 'show';

/** The failure's sentence: an error object's message, a bare text when shown, otherwise the fallback. */
export function errorSentence(error: unknown, fallback: string, bareText: BareText = 'fallback'): string {
  if (typeof error === 'string') return bareText === 'show' && error.trim() !== '' ? error : fallback;
  if (typeof error === 'object' && error !== null && 'message' in error) {
    const { message } = error as { message: unknown };
    if (typeof message === 'string' && message.trim() !== '') return message;
  }
  return fallback;
}

/**
 * The sentence followed by what to do next, unless it already says so (the host's and CCP's
 * own texts often end with "…again").
 */
export function withNextStep(message: string, nextStep: string): string {
  return /\bagain\b/i.test(message) ? message : `${message} ${nextStep}`;
}

/** The sentence of an error object, or the caller's fallback for bare host texts and the like. */
export function messageOf(error: unknown, fallback: string): string {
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

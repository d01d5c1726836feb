// The pages of one paged ESI answer, read side by side but a bounded number at
// once: a 999-page hangar must not open 999 connections in the host (each holds
// a socket, and the host keeps at most 64 transfers running).
export const MAX_PAGES_AT_ONCE = 32;

/**
 * `read` for each page, at most `limit` at once, the next page starting as
 * soon as one ends; the answers in page order. The first failure rejects, and
 * no page starts after it.
 */
export async function readPages<T>(
  pages: readonly number[],
  read: (page: number) => Promise<T>,
  limit: number = MAX_PAGES_AT_ONCE,
): Promise<T[]> {
  const answers: T[] = new Array(pages.length);
  let next = 0;
  let failed = false;
  async function reader(): Promise<void> {
    while (next < pages.length && !failed) {
      const index = next;
      next += 1;
      try {
        answers[index] = await read(pages[index]);
      } catch (error) {
        failed = true;
        throw error;
      }
    }
  }
  await Promise.all(Array.from({ length: Math.min(Math.max(1, limit), pages.length) }, reader));
  return answers;
}

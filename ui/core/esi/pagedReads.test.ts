import { describe, expect, it } from 'vitest';
import { MAX_PAGES_AT_ONCE, readPages } from './pagedReads';

// Reads that end when the test says so, recording how many run at once.
function controlledReads() {
  const running = new Map<number, { resolve: (value: string) => void; reject: (error: Error) => void }>();
  const started: number[] = [];
  let most = 0;
  const read = (page: number) =>
    new Promise<string>((resolve, reject) => {
      started.push(page);
      running.set(page, { resolve, reject });
      most = Math.max(most, running.size);
    });
  const end = (page: number, error?: Error) => {
    const entry = running.get(page)!;
    running.delete(page);
    if (error) entry.reject(error);
    else entry.resolve(`page ${page}`);
  };
  return { read, end, started, running, most: () => most };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const pagesFrom2To = (last: number) => Array.from({ length: last - 1 }, (_, index) => index + 2);

describe('readPages', () => {
  it('reads 119 pages 32 at a time, each next page as soon as one ends, answers in page order', async () => {
    const reads = controlledReads();
    const done = readPages(pagesFrom2To(120), reads.read);
    await settle();
    expect(reads.started).toEqual(pagesFrom2To(MAX_PAGES_AT_ONCE + 1));
    reads.end(5);
    await settle();
    expect(reads.started.at(-1)).toBe(MAX_PAGES_AT_ONCE + 2);  // one ended, one more started
    while (reads.running.size > 0) {
      reads.end([...reads.running.keys()].at(-1)!);  // the newest first: answers still come back in order
      await settle();
    }
    const answers = await done;
    expect(answers).toEqual(pagesFrom2To(120).map((page) => `page ${page}`));
    expect(reads.most()).toBe(MAX_PAGES_AT_ONCE);
    expect(reads.started).toHaveLength(119);
  });

  it('fails with the first failure and starts no page after it', async () => {
    const reads = controlledReads();
    const done = readPages(pagesFrom2To(100), reads.read, 4);
    await settle();
    reads.end(3, new Error('ESI returned 503.'));
    await expect(done).rejects.toThrow('ESI returned 503.');
    await settle();
    expect(reads.started).toEqual([2, 3, 4, 5]);
  });

  it('reads nothing for no pages', async () => {
    await expect(readPages([], () => Promise.reject(new Error('asked')))).resolves.toEqual([]);
  });
});

import { useEffect, useState } from 'react';

const FIRST_ROWS = 150;
const ROWS_PER_STEP = 400;

/**
 * How many rows of a long list to draw: the first screenfuls at once, then the
 * rest in steps between frames, so a log of thousands opens without a long
 * blank wait and stays responsive while it fills in.
 */
export function useProgressiveCount(total: number): number {
  const [revealed, setRevealed] = useState(FIRST_ROWS);
  useEffect(() => {
    if (revealed >= total) return undefined;
    const step = setTimeout(() => setRevealed((current) => current + ROWS_PER_STEP), 0);
    return () => clearTimeout(step);
  }, [revealed, total]);
  return Math.min(total, revealed);
}

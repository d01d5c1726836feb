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
    // After the next frame, so the rows already there are drawn before more are added.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const reveal = () => {
      timer = setTimeout(() => setRevealed((current) => current + ROWS_PER_STEP), 0);
    };
    const frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(reveal) : undefined;
    if (frame === undefined) reveal();
    return () => {
      if (frame !== undefined) cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [revealed, total]);
  return Math.min(total, revealed);
}

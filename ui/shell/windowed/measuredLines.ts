// Where lines of their own heights sit: prefix sums over each line's height
// (measured once drawn, estimated before), and which lines a scroll position
// shows.

/** Each line's top, and the total height as the last entry (count + 1 entries). */
export function lineOffsets(count: number, heightOf: (index: number) => number): Float64Array {
  const offsets = new Float64Array(count + 1);
  for (let index = 0; index < count; index += 1) offsets[index + 1] = offsets[index] + heightOf(index);
  return offsets;
}

/** The line at height `y` (the last line below the end, the first above 0). */
export function lineAtOffset(offsets: Float64Array, y: number): number {
  const count = offsets.length - 1;
  if (count <= 0) return 0;
  let low = 0;
  let high = count - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (offsets[middle] <= y) low = middle;
    else high = middle - 1;
  }
  return low;
}

/** Lines shown between `top` and `top + height`, with `spare` lines either side. */
export function measuredWindow(offsets: Float64Array, top: number, height: number, spare = 6) {
  const count = offsets.length - 1;
  if (count <= 0) return { first: 0, end: 0 };
  const first = Math.max(0, lineAtOffset(offsets, top) - spare);
  const end = Math.min(count, lineAtOffset(offsets, top + height) + 1 + spare);
  return { first, end };
}

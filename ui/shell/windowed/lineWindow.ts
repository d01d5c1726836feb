// Which lines of a fixed-height list are in view for a scroll position.

/** Lines in view for a scroll position, with a few spare lines either side. */
export function visibleWindow(scrollTop: number, viewportHeight: number, lineHeight: number, total: number, spare = 6) {
  const first = Math.max(0, Math.floor(scrollTop / lineHeight) - spare);
  const end = Math.min(total, Math.ceil((scrollTop + viewportHeight) / lineHeight) + spare);
  return { first, end };
}

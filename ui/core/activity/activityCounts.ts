// Lenient readers for counts in ESI and zKillboard bodies and stored records.

/** A non-negative integer, or 0 for anything else (negative, fractional, text, missing). */
export function countOrZero(value: unknown): number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0 ? value : 0;
}

export function isSystemId(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

/** Milliseconds of an ISO time, or undefined when it does not read as one. */
export function parseTime(value: unknown): number | undefined {
  if (typeof value !== 'string') return undefined;
  const time = Date.parse(value);
  return Number.isFinite(time) ? time : undefined;
}

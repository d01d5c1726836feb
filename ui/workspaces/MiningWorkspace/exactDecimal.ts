// Whole units of one size that fit in a space, counted on the typed decimals
// instead of binary fractions: 27500 / 8.8 is 3124.9999… in floating point,
// yet 3,125 blocks of 8.8 m³ fill 27,500 m³ exactly.

interface Decimal {
  digits: bigint;
  /** power of ten the digits are divided by */
  scale: number;
}

function toDecimal(value: number): Decimal {
  // The shortest text that reads back as the same number, e.g. "8.8" or "1e-7".
  const [mantissa, exponentText] = String(value).toLowerCase().split('e');
  const exponent = exponentText === undefined ? 0 : Number(exponentText);
  const [whole, fraction = ''] = mantissa.split('.');
  const digits = BigInt(whole + fraction);
  const scale = fraction.length - exponent;
  return scale >= 0 ? { digits, scale } : { digits: digits * 10n ** BigInt(-scale), scale: 0 };
}

/** floor(space ÷ size) for finite space ≥ 0 and size > 0; 0 otherwise. */
export function wholeUnitsIn(space: number, size: number): number {
  if (!Number.isFinite(space) || !Number.isFinite(size) || space <= 0 || size <= 0) return 0;
  const a = toDecimal(space);
  const b = toDecimal(size);
  const scale = Math.max(a.scale, b.scale);
  const numerator = a.digits * 10n ** BigInt(scale - a.scale);
  const denominator = b.digits * 10n ** BigInt(scale - b.scale);
  return Number(numerator / denominator);
}

import { describe, expect, it } from 'vitest';
import { formatSecurity, isLowerSecurity, securityBand } from './securityStatus';

describe('security words', () => {
  it.each([
    // stored, display, lower-security, band
    [0.945913, '0.9', false, 'high'],
    [0.5, '0.5', false, 'high'],
    [0.49, '0.5', true, 'low'],
    [0.456959, '0.5', true, 'low'],
    [0.434761, '0.4', true, 'low'],
    [0.0001, '0.0', true, 'low'],
    [0, '0.0', true, 'null'],
    [-0.2, '-0.2', true, 'null'],
    [-1, '-1.0', true, 'null'],
    [1, '1.0', false, 'high'],
  ])('%d reads "%s", lower-security %s, band %s', (stored, display, lower, band) => {
    expect(formatSecurity(stored)).toBe(display);
    expect(isLowerSecurity(stored)).toBe(lower);
    expect(securityBand(stored)).toBe(band);
  });
});

// Security words shared by every view. All rules work on the stored,
// unrounded value: 0.456959 reads "0.5" but is still lower-security.

export type SecurityBand = 'high' | 'low' | 'null';

/** Below 0.5 on the stored value: avoided by the route search. */
export function isLowerSecurity(security: number): boolean {
  return security < 0.5;
}

/** Exactly one decimal: 0.945913 → "0.9", 0.456959 → "0.5", −1 → "-1.0". */
export function formatSecurity(security: number): string {
  return security.toFixed(1);
}

/** The map's colour bands: high at 0.5 and above, low above 0, null at 0 and below. */
export function securityBand(security: number): SecurityBand {
  if (security >= 0.5) return 'high';
  if (security > 0) return 'low';
  return 'null';
}

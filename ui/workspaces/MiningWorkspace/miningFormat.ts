// Texts of the MINING figures.
import { formatCompactNumber } from '../../shell/compactNumber';

/** "1.2M ISK"; "UNAVAILABLE" for a missing value. */
export function formatMoney(value: number | null | undefined): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return 'UNAVAILABLE';
  return `${formatCompactNumber(value)} ISK`;
}

/** Whole minutes and seconds: 3,725 seconds read "62m 5s". */
export function formatDuration(seconds: number): string {
  const total = Math.max(0, Math.round(seconds));
  return `${Math.floor(total / 60)}m ${total % 60}s`;
}

const volumeText = new Intl.NumberFormat('en-US', { maximumFractionDigits: 3 });

/** A volume without binary-fraction noise: 145 × 0.1 reads "14.5". */
export function formatVolume(value: number): string {
  return Number.isFinite(value) ? volumeText.format(value) : '—';
}

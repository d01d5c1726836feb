// The map's colours and dot sizes.
import { securityBand } from '../../static/securityStatus';

export const MAP_BACKGROUND = '#071018';
export const ROUTE_COLOUR = '#42d8e8';
export const ROUTE_SYSTEM_COLOUR = '#f3f9fa';
export const ACTIVE_SYSTEM_COLOUR = '#ef6e76';
export const SELECTION_COLOUR = '#42d8e8';
export const LABEL_COLOUR = '#e5f6f8';
export const LABEL_FONT = '12px "Barlow Condensed"';
export const REGION_FONT = '600 11px "Barlow Condensed"';
export const REGION_LINE_HEIGHT = 11;
/** Region names sit under the stargates and dots, faint enough to read through. */
export const regionLabelColour = (opacity: number) => `rgba(176, 214, 224, ${(0.46 * opacity).toFixed(3)})`;
/** One stroke per connection at the alpha two overlapping 0.13 strokes give: 1 − 0.87². */
export const GATE_COLOUR = 'rgba(86, 155, 171, 0.2431)';
export const GATE_WIDTH = 0.45;

const BAND_COLOURS = { high: '#42d8b3', low: '#d9a652', null: '#ef6e76' } as const;

export function securityColour(security: number): string {
  return BAND_COLOURS[securityBand(security)];
}

export interface DotFacts {
  security: number;
  onRoute: boolean;
  overlay: boolean;
  /** ship + pod kills in the snapshot */
  kills: number;
  jumps: number;
}

export function systemFill({ security, onRoute, overlay, kills }: DotFacts): string {
  if (overlay && kills > 0) return ACTIVE_SYSTEM_COLOUR;
  if (onRoute) return ROUTE_SYSTEM_COLOUR;
  return securityColour(security);
}

export function systemRadius({ onRoute, overlay, jumps }: DotFacts): number {
  if (onRoute) return 2.6;
  if (overlay) return Math.min(4, 1.2 + Math.log10(jumps + 1));
  return 1.2;
}

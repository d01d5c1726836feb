// Where region names go on the map: at the mean position of each region's
// systems while the map is zoomed out, fading as it zooms in; a name that
// would overlap one already placed (larger regions go first) is left out.
import type { MapRegion } from './mapModel';

/** Names are drawn in full up to this zoom and fade out until REGION_LABELS_GONE. */
export const REGION_LABELS_FULL = 2;
export const REGION_LABELS_GONE = 3;
/** Empty space kept round each name, in canvas pixels. */
const CLEARANCE = 4;

export interface RegionLabel {
  text: string;
  x: number;
  y: number;
}

/** 1 while zoomed out, 0 from REGION_LABELS_GONE on. */
export function regionLabelOpacity(zoom: number): number {
  if (zoom <= REGION_LABELS_FULL) return 1;
  if (zoom >= REGION_LABELS_GONE) return 0;
  return (REGION_LABELS_GONE - zoom) / (REGION_LABELS_GONE - REGION_LABELS_FULL);
}

/**
 * Labels centred on each region's projected position that reach into `area`,
 * none overlapping another: `project` gives a map position's canvas point,
 * `widthOf` a text's width and `height` the line height, in canvas pixels.
 * Which names give way depends only on the zoom, never on the pan, so a
 * panned picture shows the same names a fresh one would.
 */
export function placeRegionLabels(
  regions: readonly MapRegion[],
  project: (x: number, y: number) => { x: number; y: number },
  widthOf: (text: string) => number,
  height: number,
  area: { left: number; top: number; right: number; bottom: number },
): RegionLabel[] {
  const placed: { left: number; top: number; right: number; bottom: number }[] = [];
  const labels: RegionLabel[] = [];
  for (const region of regions) {
    const { x, y } = project(region.x, region.y);
    const text = region.name.toUpperCase();
    const half = widthOf(text) / 2 + CLEARANCE;
    const box = { left: x - half, right: x + half, top: y - height / 2 - CLEARANCE, bottom: y + height / 2 + CLEARANCE };
    if (placed.some((other) => box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom)) {
      continue;
    }
    placed.push(box);
    if (box.right < area.left || box.left > area.right || box.bottom < area.top || box.top > area.bottom) continue;
    labels.push({ text, x, y });
  }
  return labels;
}

// Projection, picking, zoom steps and pointer conversion of the map, in CSS
// pixels of the canvas.
import type { MapBounds } from './mapModel';

export interface MapView {
  zoom: number;
  panX: number;
  panY: number;
}

export interface Point {
  x: number;
  y: number;
}

export const MIN_ZOOM = 0.45;
export const MAX_ZOOM = 8;
export const FIND_ZOOM = 2.5;
export const PICK_RADIUS = 15;
export const CLICK_TOLERANCE = 3;
const FIT = 0.88;

export function mapScale(bounds: MapBounds, width: number, height: number, zoom: number): number {
  const spanX = bounds.maxX - bounds.minX || 1;
  const spanY = bounds.maxY - bounds.minY || 1;
  return Math.min(width / spanX, height / spanY) * FIT * zoom;
}

/** Larger y is drawn higher; at zoom 1 and no pan the whole map fits centred with a 12 % margin. */
export function projectToCanvas(
  system: { x: number; y: number },
  bounds: MapBounds,
  width: number,
  height: number,
  view: MapView,
): Point {
  const scale = mapScale(bounds, width, height, view.zoom);
  return {
    x: (system.x - (bounds.minX + bounds.maxX) / 2) * scale + width / 2 + view.panX,
    y: -(system.y - (bounds.minY + bounds.maxY) / 2) * scale + height / 2 + view.panY,
  };
}

/** Every system's projected point, in table order, as flat arrays. */
export function projectAll(
  systems: readonly { x: number; y: number }[],
  bounds: MapBounds,
  width: number,
  height: number,
  view: MapView,
): { xs: Float64Array; ys: Float64Array } {
  const scale = mapScale(bounds, width, height, view.zoom);
  const offsetX = width / 2 + view.panX - ((bounds.minX + bounds.maxX) / 2) * scale;
  const offsetY = height / 2 + view.panY + ((bounds.minY + bounds.maxY) / 2) * scale;
  const xs = new Float64Array(systems.length);
  const ys = new Float64Array(systems.length);
  for (let i = 0; i < systems.length; i += 1) {
    xs[i] = systems[i].x * scale + offsetX;
    ys[i] = offsetY - systems[i].y * scale;
  }
  return { xs, ys };
}

/** The index of the nearest system under 15 px of the point; on a tie the earlier one. */
export function pickSystemIndex(xs: Float64Array, ys: Float64Array, point: Point): number | undefined {
  let best: number | undefined;
  let bestDistance = PICK_RADIUS;
  for (let i = 0; i < xs.length; i += 1) {
    const distance = Math.hypot(xs[i] - point.x, ys[i] - point.y);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

/** One wheel step: away from the user zooms in; a zero delta does nothing. */
export function zoomAfterWheel(zoom: number, deltaY: number): number {
  if (deltaY === 0 || !Number.isFinite(deltaY)) return zoom;
  const next = deltaY < 0 ? zoom * 1.15 : zoom * 0.87;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, next));
}

/** A release within 3 px of the press is a click. */
export function isClick(press: Point, release: Point): boolean {
  return Math.hypot(release.x - press.x, release.y - press.y) <= CLICK_TOLERANCE;
}

/** The pan that puts the system in the middle of the canvas at the given zoom. */
export function panCentredOn(
  system: { x: number; y: number },
  bounds: MapBounds,
  width: number,
  height: number,
  zoom: number,
): { panX: number; panY: number } {
  const scale = mapScale(bounds, width, height, zoom);
  return {
    panX: -(system.x - (bounds.minX + bounds.maxX) / 2) * scale,
    panY: (system.y - (bounds.minY + bounds.maxY) / 2) * scale,
  };
}

/** Where the canvas sits, as the page reports it at the moment of a pointer event. */
export interface CanvasBox {
  /** getBoundingClientRect().left / .top */
  left: number;
  top: number;
  scrollX: number;
  scrollY: number;
  /** the product of CSS zoom on the canvas and its ancestors */
  zoom: number;
  /** computed border widths, in the canvas' CSS pixels */
  borderLeft: number;
  borderTop: number;
}

/**
 * A pointer's viewport position (clientX, clientY) in the canvas' CSS pixels,
 * measured from its content box and not rounded. Under CSS zoom this web engine
 * paints in zoomed pixels but reports the canvas' rect in unzoomed page units
 * less the scroll, so the canvas is painted from (rect + scroll) × zoom − scroll.
 * (Its offsetX/offsetY are rounded and measured from the border edge.)
 */
export function pointerToCanvas(clientX: number, clientY: number, box: CanvasBox): Point {
  const zoom = box.zoom > 0 && Number.isFinite(box.zoom) ? box.zoom : 1;
  const paintedLeft = (box.left + box.scrollX) * zoom - box.scrollX;
  const paintedTop = (box.top + box.scrollY) * zoom - box.scrollY;
  return {
    x: (clientX - paintedLeft) / zoom - box.borderLeft,
    y: (clientY - paintedTop) / zoom - box.borderTop,
  };
}

// Draws the whole map on a 2D context whose units are the canvas' CSS pixels.
// Everything is redrawn each time; strokes and dots are batched so that a
// redraw fits in a frame: each connection is stroked once (at the alpha of the
// two overlapping directions) and the dots go in one path per colour.
import type { MapModel } from './mapModel';
import { mapScale, projectAll, projectToCanvas, type MapView } from './mapView';
import { placeRegionLabels, regionLabelOpacity } from './regionLabels';
import {
  GATE_COLOUR,
  GATE_WIDTH,
  LABEL_COLOUR,
  LABEL_FONT,
  MAP_BACKGROUND,
  REGION_FONT,
  REGION_LINE_HEIGHT,
  regionLabelColour,
  ROUTE_COLOUR,
  ACTIVE_SYSTEM_COLOUR,
  ROUTE_SYSTEM_COLOUR,
  securityColour,
  SELECTION_COLOUR,
  systemFill,
  systemRadius,
} from './mapStyle';

export interface MapActivity {
  /** ship + pod kills per system index */
  kills: Float64Array;
  /** jumps per system index */
  jumps: Float64Array;
}

export interface MapScene {
  model: MapModel;
  width: number;
  height: number;
  view: MapView;
  /** system indexes of the route, start to destination */
  route: readonly number[];
  selected: number | undefined;
  overlay: boolean;
  activity: MapActivity | undefined;
}

const SKIP_MARGIN = 10;
const FILL_ORDER = [securityColour(1), securityColour(0.3), securityColour(-1), ROUTE_SYSTEM_COLOUR, ACTIVE_SYSTEM_COLOUR];

/** The area drawn, in canvas pixels; beyond the canvas when a layer keeps a margin for pans. */
export interface DrawArea {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Background, stargates, route and dots: everything but the selection. */
export function drawMapLayer(ctx: CanvasRenderingContext2D, scene: MapScene, area?: DrawArea): void {
  const { model, width, height, view, route, overlay, activity } = scene;
  const { left, top, right, bottom } = area ?? { left: 0, top: 0, right: width, bottom: height };
  const { xs, ys } = projectAll(model.systems, model.bounds, width, height, view);

  ctx.fillStyle = MAP_BACKGROUND;
  ctx.fillRect(left, top, right - left, bottom - top);
  drawRegionNames(ctx, scene, { left, top, right, bottom });

  // Stargates; a segment whose ends both lie beyond the same edge cannot show.
  const gates = new Path2D();
  const pairs = model.connections;
  for (let i = 0; i < pairs.length; i += 2) {
    const ax = xs[pairs[i]];
    const ay = ys[pairs[i]];
    const bx = xs[pairs[i + 1]];
    const by = ys[pairs[i + 1]];
    if ((ax < left && bx < left) || (ay < top && by < top) || (ax > right && bx > right) || (ay > bottom && by > bottom)) continue;
    gates.moveTo(ax, ay);
    gates.lineTo(bx, by);
  }
  ctx.lineWidth = GATE_WIDTH;
  ctx.strokeStyle = GATE_COLOUR;
  ctx.stroke(gates);

  const onRoute = new Set(route);
  if (route.length > 0) {
    ctx.beginPath();
    route.forEach((index, step) => (step === 0 ? ctx.moveTo(xs[index], ys[index]) : ctx.lineTo(xs[index], ys[index])));
    ctx.lineWidth = 2;
    ctx.strokeStyle = ROUTE_COLOUR;
    ctx.stroke();
  }

  // Dots, one path per colour: security colours first, then route and activity on top.
  const paths = new Map<string, Path2D>();
  const useActivity = overlay && activity !== undefined;
  for (let i = 0; i < xs.length; i += 1) {
    const x = xs[i];
    const y = ys[i];
    if (x < left - SKIP_MARGIN || y < top - SKIP_MARGIN || x > right + SKIP_MARGIN || y > bottom + SKIP_MARGIN) continue;
    const facts = {
      security: model.systems[i].security,
      onRoute: onRoute.has(i),
      overlay: useActivity,
      kills: useActivity ? activity.kills[i] : 0,
      jumps: useActivity ? activity.jumps[i] : 0,
    };
    const fill = systemFill(facts);
    const radius = systemRadius(facts);
    let path = paths.get(fill);
    if (!path) {
      path = new Path2D();
      paths.set(fill, path);
    }
    path.moveTo(x + radius, y);
    path.arc(x, y, radius, 0, Math.PI * 2);
  }
  const order = [...paths.keys()].sort((a, b) => FILL_ORDER.indexOf(a) - FILL_ORDER.indexOf(b));
  for (const fill of order) {
    ctx.fillStyle = fill;
    ctx.fill(paths.get(fill) as Path2D);
  }

}

/** Region names while the map is zoomed out (see regionLabels). */
function drawRegionNames(ctx: CanvasRenderingContext2D, scene: MapScene, area: DrawArea): void {
  const { model, width, height, view } = scene;
  const opacity = regionLabelOpacity(view.zoom);
  if (opacity === 0) return;
  const scale = mapScale(model.bounds, width, height, view.zoom);
  const offsetX = width / 2 + view.panX - ((model.bounds.minX + model.bounds.maxX) / 2) * scale;
  const offsetY = height / 2 + view.panY + ((model.bounds.minY + model.bounds.maxY) / 2) * scale;
  ctx.save();
  ctx.font = REGION_FONT;
  if ('letterSpacing' in ctx) ctx.letterSpacing = '1.5px';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillStyle = regionLabelColour(opacity);
  const labels = placeRegionLabels(
    model.regions,
    (x, y) => ({ x: x * scale + offsetX, y: offsetY - y * scale }),
    (text) => ctx.measureText(text).width,
    REGION_LINE_HEIGHT,
    area,
  );
  for (const label of labels) ctx.fillText(label.text, label.x, label.y);
  ctx.restore();
}

/** The ring and name of the selected system. */
export function drawSelection(ctx: CanvasRenderingContext2D, scene: MapScene): void {
  const { model, width, height, view, selected } = scene;
  if (selected !== undefined) {
    const { x, y } = projectToCanvas(model.systems[selected], model.bounds, width, height, view);
    ctx.beginPath();
    ctx.arc(x, y, 7, 0, Math.PI * 2);
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = SELECTION_COLOUR;
    ctx.stroke();
    ctx.font = LABEL_FONT;
    ctx.fillStyle = LABEL_COLOUR;
    ctx.fillText(model.systems[selected].name, x + 10, y - 8);
  }
}

/** The whole picture, drawn afresh. */
export function drawMap(ctx: CanvasRenderingContext2D, scene: MapScene): void {
  drawMapLayer(ctx, scene);
  drawSelection(ctx, scene);
}

const LAYER_MARGIN = 200;
/** How far a kept layer may be scaled for a picture in the middle of a zoom gesture. */
const INTERIM_SCALE_RANGE = [0.72, 2.4] as const;

/**
 * Draws the map on the app's canvas. The layer under the selection is kept
 * with a margin around the canvas; a pan by whole device pixels within that
 * margin moves the kept layer instead of drawing it again (the same pixels a
 * fresh drawing gives). In the middle of a zoom gesture (`interim`) the kept
 * layer is scaled about the map's centre instead, and the caller paints again
 * without `interim` once the gesture settles. Any other change draws afresh.
 */
export class MapPainter {
  private layer: { canvas: HTMLCanvasElement; scene: MapScene; pixelScale: number; margin: number } | undefined;
  private stale = false;

  /** The next paint draws the layer afresh (a face it writes with has arrived). */
  invalidate(): void {
    this.stale = true;
  }

  paint(target: CanvasRenderingContext2D, scene: MapScene, pixelScale: number, interim = false): void {
    const kept = this.stale ? undefined : this.layer;
    this.stale = false;
    const sameContent =
      kept !== undefined &&
      kept.pixelScale === pixelScale &&
      kept.scene.model === scene.model &&
      kept.scene.width === scene.width &&
      kept.scene.height === scene.height &&
      kept.scene.route === scene.route &&
      kept.scene.overlay === scene.overlay &&
      kept.scene.activity === scene.activity;
    if (sameContent && interim && this.paintScaled(target, kept, scene, pixelScale)) {
      target.setTransform(pixelScale, 0, 0, pixelScale, 0, 0);
      drawSelection(target, scene);
      return;
    }
    const shiftX = kept ? (scene.view.panX - kept.scene.view.panX) * pixelScale : 0;
    const shiftY = kept ? (scene.view.panY - kept.scene.view.panY) * pixelScale : 0;
    const reusable =
      sameContent &&
      kept.scene.view.zoom === scene.view.zoom &&
      Math.abs(shiftX) <= kept.margin &&
      Math.abs(shiftY) <= kept.margin &&
      isWhole(shiftX) &&
      isWhole(shiftY);
    // A layer drawn afresh is drawn for this very view: it goes unshifted.
    const layer = reusable ? kept : this.drawLayer(scene, pixelScale);
    const [moveX, moveY] = reusable ? [Math.round(shiftX), Math.round(shiftY)] : [0, 0];
    target.setTransform(1, 0, 0, 1, 0, 0);
    target.drawImage(layer.canvas, moveX - layer.margin, moveY - layer.margin);
    target.setTransform(pixelScale, 0, 0, pixelScale, 0, 0);
    drawSelection(target, scene);
  }

  /** The kept layer scaled to the new zoom about the map's centre; false when it would not cover the canvas well. */
  private paintScaled(
    target: CanvasRenderingContext2D,
    kept: NonNullable<MapPainter['layer']>,
    scene: MapScene,
    pixelScale: number,
  ): boolean {
    const placement = scaledLayerPlacement(kept.scene.view, scene.view, scene.width, scene.height, pixelScale, kept.margin);
    if (!placement) return false;
    const { left, top, factor } = placement;
    const right = left + kept.canvas.width * factor;
    const bottom = top + kept.canvas.height * factor;
    const { width, height } = target.canvas;
    target.setTransform(1, 0, 0, 1, 0, 0);
    if (left > 0 || top > 0 || right < width || bottom < height) {
      target.fillStyle = MAP_BACKGROUND;
      target.fillRect(0, 0, width, height);
    }
    target.drawImage(kept.canvas, left, top, right - left, bottom - top);
    return true;
  }

  private drawLayer(scene: MapScene, pixelScale: number) {
    const margin = Math.ceil(LAYER_MARGIN * pixelScale);
    const canvas = this.layer?.canvas ?? document.createElement('canvas');
    const width = Math.round(scene.width * pixelScale) + 2 * margin;
    const height = Math.round(scene.height * pixelScale) + 2 * margin;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    const ctx = canvas.getContext('2d') as CanvasRenderingContext2D;
    ctx.setTransform(pixelScale, 0, 0, pixelScale, margin, margin);
    const edge = margin / pixelScale;
    drawMapLayer(ctx, scene, { left: -edge, top: -edge, right: scene.width + edge, bottom: scene.height + edge });
    this.layer = { canvas, scene, pixelScale, margin };
    return this.layer;
  }
}

/**
 * Where a layer drawn for `from` (with `margin` device pixels round the
 * canvas) goes on the canvas to stand for `to`: its top-left corner in device
 * pixels and its scale. Zoom scales the picture about the map's centre, which
 * sits at the canvas' centre plus the pan. Undefined when the zoom changed too
 * much for the scaled layer to look right or to cover the canvas.
 */
export function scaledLayerPlacement(
  from: MapView,
  to: MapView,
  width: number,
  height: number,
  pixelScale: number,
  margin: number,
): { left: number; top: number; factor: number } | undefined {
  const factor = to.zoom / from.zoom;
  if (!(factor >= INTERIM_SCALE_RANGE[0] && factor <= INTERIM_SCALE_RANGE[1])) return undefined;
  const fromCentreX = (width / 2 + from.panX) * pixelScale;
  const fromCentreY = (height / 2 + from.panY) * pixelScale;
  const toCentreX = (width / 2 + to.panX) * pixelScale;
  const toCentreY = (height / 2 + to.panY) * pixelScale;
  return {
    left: toCentreX + (-margin - fromCentreX) * factor,
    top: toCentreY + (-margin - fromCentreY) * factor,
    factor,
  };
}

function isWhole(value: number): boolean {
  return Math.abs(value - Math.round(value)) < 1e-6;
}

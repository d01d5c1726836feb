// Draws the whole map on a 2D context whose units are the canvas' CSS pixels.
// Everything is redrawn each time; strokes and dots are batched so that a
// redraw fits in a frame: each connection is stroked once (at the alpha of the
// two overlapping directions) and the dots go in one path per colour.
import type { MapModel } from './mapModel';
import { projectAll, type MapView } from './mapView';
import {
  GATE_COLOUR,
  GATE_WIDTH,
  LABEL_COLOUR,
  LABEL_FONT,
  MAP_BACKGROUND,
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

export function drawMap(ctx: CanvasRenderingContext2D, scene: MapScene): { xs: Float64Array; ys: Float64Array } {
  const { model, width, height, view, route, selected, overlay, activity } = scene;
  const { xs, ys } = projectAll(model.systems, model.bounds, width, height, view);

  ctx.fillStyle = MAP_BACKGROUND;
  ctx.fillRect(0, 0, width, height);

  // Stargates; a segment whose ends both lie beyond the same edge cannot show.
  const gates = new Path2D();
  const pairs = model.connections;
  for (let i = 0; i < pairs.length; i += 2) {
    const ax = xs[pairs[i]];
    const ay = ys[pairs[i]];
    const bx = xs[pairs[i + 1]];
    const by = ys[pairs[i + 1]];
    if ((ax < 0 && bx < 0) || (ay < 0 && by < 0) || (ax > width && bx > width) || (ay > height && by > height)) continue;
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
    if (x < -SKIP_MARGIN || y < -SKIP_MARGIN || x > width + SKIP_MARGIN || y > height + SKIP_MARGIN) continue;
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

  if (selected !== undefined) {
    const x = xs[selected];
    const y = ys[selected];
    ctx.beginPath();
    ctx.arc(x, y, 7, 0, Math.PI * 2);
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = SELECTION_COLOUR;
    ctx.stroke();
    ctx.font = LABEL_FONT;
    ctx.fillStyle = LABEL_COLOUR;
    ctx.fillText(model.systems[selected].name, x + 10, y - 8);
  }
  return { xs, ys };
}

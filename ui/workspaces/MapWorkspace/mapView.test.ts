import { describe, expect, it } from 'vitest';
import { boundsOf, buildMapModel, knownSpaceModel } from './mapModel';
import { scaledLayerPlacement } from './drawMap';
import { securityColour, systemFill, systemRadius } from './mapStyle';
import {
  isClick,
  MAX_ZOOM,
  MIN_ZOOM,
  panCentredOn,
  pickSystemIndex,
  pointerToCanvas,
  projectAll,
  projectToCanvas,
  zoomAfterWheel,
} from './mapView';

const still = { zoom: 1, panX: 0, panY: 0 };

describe('projection', () => {
  const systems = [
    { x: -100, y: -50 },
    { x: 100, y: 50 },
    { x: 0, y: 0 },
  ];
  const bounds = boundsOf(systems);

  it('fits the tighter axis with a 12 % margin, centred, larger y higher', () => {
    // 200 × 100 into 1000 × 400: the height is tighter, scale 4 × 0.88.
    expect(projectToCanvas(systems[0], bounds, 1000, 400, still)).toEqual({ x: 500 - 352, y: 200 + 176 });
    expect(projectToCanvas(systems[1], bounds, 1000, 400, still)).toEqual({ x: 500 + 352, y: 200 - 176 });
    expect(projectToCanvas(systems[2], bounds, 1000, 400, { zoom: 2, panX: 5, panY: -5 })).toEqual({ x: 505, y: 195 });
  });

  it('projects every system the same way in one pass', () => {
    const view = { zoom: 2.5, panX: 30, panY: -12 };
    const { xs, ys } = projectAll(systems, bounds, 972, 620, view);
    systems.forEach((system, index) => {
      const point = projectToCanvas(system, bounds, 972, 620, view);
      expect(xs[index]).toBeCloseTo(point.x, 9);
      expect(ys[index]).toBeCloseTo(point.y, 9);
    });
  });

  it('centres a found system on the canvas', () => {
    const model = knownSpaceModel();
    const jita = model.systems[model.indexById.get(30000142)!];
    const pan = panCentredOn(jita, model.bounds, 972, 620, 2.5);
    const point = projectToCanvas(jita, model.bounds, 972, 620, { zoom: 2.5, ...pan });
    expect(point.x).toBeCloseTo(486, 6);
    expect(point.y).toBeCloseTo(310, 6);
  });
});

describe('picking', () => {
  const xs = Float64Array.from([100, 120, 110, 300]);
  const ys = Float64Array.from([100, 100, 100, 300]);

  it('takes the nearest system under 15 px, the earlier one on a tie, nothing beyond', () => {
    expect(pickSystemIndex(xs, ys, { x: 104, y: 100 })).toBe(0);
    // 10 px from both 0 and 1 but 0 from 2: the nearest wins.
    expect(pickSystemIndex(xs, ys, { x: 110, y: 100 })).toBe(2);
    // Equal distance to 0 and 2: the earlier in table order.
    expect(pickSystemIndex(xs, ys, { x: 105, y: 100 })).toBe(0);
    expect(pickSystemIndex(xs, ys, { x: 300, y: 314.9 })).toBe(3);
    expect(pickSystemIndex(xs, ys, { x: 300, y: 315 })).toBeUndefined();
  });
});

describe('zoom and drag', () => {
  it.each([
    [1, -100, 1.15],
    [1, 100, 0.87],
    [1, 0, 1],
    [MAX_ZOOM, -1, MAX_ZOOM],
    [7.5, -1, MAX_ZOOM],
    [MIN_ZOOM, 1, MIN_ZOOM],
    [0.5, 1, MIN_ZOOM],
  ])('zoom %s with delta %s gives %s', (zoom, delta, expected) => {
    expect(zoomAfterWheel(zoom, delta)).toBeCloseTo(expected, 10);
  });

  it('counts a 2 px movement as a click and a 4 px one as a drag', () => {
    expect(isClick({ x: 10, y: 10 }, { x: 12, y: 10 })).toBe(true);
    expect(isClick({ x: 10, y: 10 }, { x: 13, y: 10 })).toBe(true);
    expect(isClick({ x: 10, y: 10 }, { x: 14, y: 10 })).toBe(false);
    expect(isClick({ x: 10, y: 10 }, { x: 12.2, y: 12.2 })).toBe(false);
  });

  // Pointer events measured in the real app (WebKitGTK, shell zoom 1.07): the
  // canvas' rect, the scroll, and the engine's own offsetX/offsetY, which are
  // rounded painted pixels from the border edge. The exact point must lie
  // within half a painted pixel of that offset, less the 1-device-pixel border.
  it.each([
    [800, 300, 0, 221.2324676513672, 368, 63],
    [801, 301, 0, 221.2324676513672, 369, 64],
    [1000, 500, 0, 221.2324676513672, 568, 263],
    [800, 300, 60, 161.2324676513672, 368, 123],
    [1000, 500, 60, 161.2324676513672, 568, 323],
  ])('puts a pointer at (%s, %s), scrolled %s, on the canvas without rounding', (clientX, clientY, scrollY, top, offsetX, offsetY) => {
    const zoom = 1.07;
    const border = 1 / zoom;
    const box = { left: 403.9865417480469, top, scrollX: 0, scrollY, zoom, borderLeft: border, borderTop: border };
    const point = pointerToCanvas(clientX, clientY, box);
    expect(Math.abs((point.x + border) * zoom - offsetX)).toBeLessThanOrEqual(0.5);
    expect(Math.abs((point.y + border) * zoom - offsetY)).toBeLessThanOrEqual(0.5);
    // One viewport pixel is one painted pixel: 1 / zoom canvas pixels, never a rounded step.
    const next = pointerToCanvas(clientX + 1, clientY + 1, box);
    expect(next.x - point.x).toBeCloseTo(1 / zoom, 9);
    expect(next.y - point.y).toBeCloseTo(1 / zoom, 9);
  });

  it('reads an unusable zoom as none', () => {
    const box = { left: 10, top: 20, scrollX: 0, scrollY: 0, zoom: 0, borderLeft: 1, borderTop: 1 };
    expect(pointerToCanvas(110, 70, box)).toEqual({ x: 99, y: 49 });
  });
});

describe('dots', () => {
  it.each([
    [1, '#42d8b3'],
    [0.5, '#42d8b3'],
    [0.45, '#d9a652'],
    [0.0001, '#d9a652'],
    [0, '#ef6e76'],
    [-1, '#ef6e76'],
  ])('security %s is drawn %s', (security, colour) => {
    expect(securityColour(security)).toBe(colour);
  });

  const dot = { security: 0.9, onRoute: false, overlay: true, kills: 0, jumps: 0 };
  it.each([
    ['plain', { ...dot, overlay: false, jumps: 5000 }, 1.2, '#42d8b3'],
    ['overlay, 99 jumps', { ...dot, jumps: 99 }, 3.2, '#42d8b3'],
    ['overlay, 10,000 jumps', { ...dot, jumps: 10_000 }, 4, '#42d8b3'],
    ['overlay with kills', { ...dot, kills: 1 }, 1.2, '#ef6e76'],
    ['on the route', { ...dot, onRoute: true, jumps: 10_000 }, 2.6, '#f3f9fa'],
    ['on the route with kills', { ...dot, onRoute: true, kills: 3 }, 2.6, '#ef6e76'],
    ['on the route, overlay off, kills', { ...dot, overlay: false, onRoute: true, kills: 3 }, 2.6, '#f3f9fa'],
  ])('%s', (_case, facts, radius, fill) => {
    expect(systemRadius(facts)).toBeCloseTo(radius, 10);
    expect(systemFill(facts)).toBe(fill);
  });
});

describe('map model', () => {
  it('keeps each connection once and the whole table', () => {
    const model = knownSpaceModel();
    expect(model.systems).toHaveLength(5485);
    expect(model.connections.length / 2).toBe(6989);
    const small = buildMapModel(
      [{ id: 1, name: 'A', security: 1, regionId: 1, x: 0, y: 0 }, { id: 2, name: 'B', security: 1, regionId: 1, x: 1, y: 1 }],
      [[1, 2], [2, 1], [2, 9]],
    );
    expect([...small.connections]).toEqual([0, 1]);
  });
});

describe('kept layer scaled during a zoom gesture', () => {
  const bounds = { minX: -100, maxX: 100, minY: -50, maxY: 50 };
  const width = 910;
  const height = 618;
  const pixelScale = 1.07;
  const margin = 214;

  it.each([
    ['one step in', { zoom: 1, panX: 0, panY: 0 }, { zoom: 1.15, panX: 0, panY: 0 }],
    ['two steps out, panned', { zoom: 2.5, panX: -120, panY: 40 }, { zoom: 2.5 * 0.87 * 0.87, panX: -120, panY: 40 }],
    ['in, after a pan', { zoom: 1.3, panX: 30, panY: -7 }, { zoom: 1.3 * 1.15 ** 3, panX: 55, panY: -7 }],
  ])('puts every point where a fresh drawing would (%s)', (_case, from, to) => {
    const placement = scaledLayerPlacement(from, to, width, height, pixelScale, margin)!;
    for (const system of [{ x: 0, y: 0 }, { x: -100, y: 50 }, { x: 73, y: -12 }]) {
      const before = projectToCanvas(system, bounds, width, height, from);
      const after = projectToCanvas(system, bounds, width, height, to);
      // Device pixel of the point on the kept layer, then on the canvas once scaled.
      const onLayerX = before.x * pixelScale + margin;
      const onLayerY = before.y * pixelScale + margin;
      expect(placement.left + onLayerX * placement.factor).toBeCloseTo(after.x * pixelScale, 6);
      expect(placement.top + onLayerY * placement.factor).toBeCloseTo(after.y * pixelScale, 6);
    }
  });

  it('draws afresh instead once the zoom has moved too far', () => {
    const from = { zoom: 1, panX: 0, panY: 0 };
    expect(scaledLayerPlacement(from, { ...from, zoom: 1.15 ** 7 }, width, height, pixelScale, margin)).toBeUndefined();
    expect(scaledLayerPlacement(from, { ...from, zoom: 0.87 ** 3 }, width, height, pixelScale, margin)).toBeUndefined();
  });
});

import { useEffect, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import { MapPainter, type MapActivity } from './drawMap';
import type { MapModel } from './mapModel';
import { LABEL_FONT, REGION_FONT } from './mapStyle';
import { isClick, pointerToCanvas, type CanvasBox, type MapView, type Point } from './mapView';

interface MapCanvasProps {
  model: MapModel;
  view: MapView;
  route: readonly number[];
  selected: number | undefined;
  overlay: boolean;
  activity: MapActivity | undefined;
  onResize: (width: number, height: number) => void;
  onPanBy: (dx: number, dy: number) => void;
  onWheel: (deltaY: number) => void;
  /** A release within the click tolerance of its press, in canvas pixels. */
  onClickAt: (point: Point) => void;
}

/** The product of CSS zoom on the element and its ancestors (the shell draws zoomed). */
export function effectiveZoom(element: Element): number {
  let zoom = 1;
  for (let node: Element | null = element; node; node = node.parentElement) {
    const value = Number(getComputedStyle(node).zoom);
    if (Number.isFinite(value) && value > 0) zoom *= value;
  }
  return zoom;
}

/** A wheel gesture counts as over after this long without a turn. */
const WHEEL_REST_MS = 180;

interface Drag {
  /** Where the canvas was at the press; it does not move during a drag. */
  box: CanvasBox;
  press: Point;
  last: Point;
  /** Movement not yet applied because pans go by whole device pixels. */
  restX: number;
  restY: number;
}

export function MapCanvas(props: MapCanvasProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const latest = useRef(props);
  latest.current = props;
  const size = useRef({ width: 0, height: 0, zoom: 1, ratio: 1 });
  const frame = useRef(0);
  const drag = useRef<Drag | null>(null);
  const painter = useRef(new MapPainter()).current;
  // While the wheel turns, frames scale the kept picture; one full drawing follows once it rests.
  const wheelTurning = useRef(false);
  const wheelRest = useRef(0);

  // Redraws happen at most once per animation frame, with the latest props.
  const scheduleDraw = useRef(() => {
    if (frame.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      const canvas = canvasRef.current;
      const { width, height, zoom, ratio } = size.current;
      const ctx = canvas?.getContext('2d');
      if (!canvas || !ctx || width === 0 || height === 0) return;
      const { model, view, route, selected, overlay, activity } = latest.current;
      painter.paint(ctx, { model, width, height, view, route, selected, overlay, activity }, zoom * ratio, wheelTurning.current);
    });
  }).current;

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return undefined;
    const measure = () => {
      // The content box to the fraction of a pixel: the picture is stretched
      // over it, so a rounded size would shift what is drawn from what is picked.
      const rect = canvas.getBoundingClientRect();
      const style = getComputedStyle(canvas);
      const edges = (a: string, b: string) => (parseFloat(a) || 0) + (parseFloat(b) || 0);
      const width = Math.max(0, rect.width - edges(style.borderLeftWidth, style.borderRightWidth));
      const height = Math.max(0, rect.height - edges(style.borderTopWidth, style.borderBottomWidth));
      const zoom = effectiveZoom(canvas);
      const ratio = window.devicePixelRatio || 1;
      const backingWidth = Math.max(1, Math.round(width * zoom * ratio));
      const backingHeight = Math.max(1, Math.round(height * zoom * ratio));
      if (canvas.width !== backingWidth) canvas.width = backingWidth;
      if (canvas.height !== backingHeight) canvas.height = backingHeight;
      const changed = width !== size.current.width || height !== size.current.height;
      size.current = { width, height, zoom, ratio };
      if (changed) latest.current.onResize(width, height);
      scheduleDraw();
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(canvas);
    window.addEventListener('resize', measure);
    // Region and system names need the display face; draw again once it is in.
    let open = true;
    Promise.all([document.fonts?.load(LABEL_FONT), document.fonts?.load(REGION_FONT)]).then(() => {
      if (!open) return;
      painter.invalidate();
      scheduleDraw();
    }, () => undefined);
    const wheel = (event: WheelEvent) => {
      event.preventDefault();
      if (event.deltaY === 0) return;
      wheelTurning.current = true;
      window.clearTimeout(wheelRest.current);
      wheelRest.current = window.setTimeout(() => {
        wheelTurning.current = false;
        scheduleDraw();
      }, WHEEL_REST_MS);
      latest.current.onWheel(event.deltaY);
    };
    canvas.addEventListener('wheel', wheel, { passive: false });
    return () => {
      open = false;
      observer.disconnect();
      window.removeEventListener('resize', measure);
      canvas.removeEventListener('wheel', wheel);
      window.clearTimeout(wheelRest.current);
      wheelTurning.current = false;
      cancelAnimationFrame(frame.current);
      frame.current = 0;
    };
  }, [scheduleDraw, painter]);

  useEffect(scheduleDraw, [props.model, props.view, props.route, props.selected, props.overlay, props.activity, scheduleDraw]);

  const boxOf = (canvas: HTMLCanvasElement): CanvasBox => {
    const rect = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    return {
      left: rect.left,
      top: rect.top,
      scrollX: window.scrollX,
      scrollY: window.scrollY,
      zoom: size.current.zoom,
      borderLeft: parseFloat(style.borderLeftWidth) || 0,
      borderTop: parseFloat(style.borderTopWidth) || 0,
    };
  };
  const pointAt = (event: ReactPointerEvent<HTMLCanvasElement>, box: CanvasBox) =>
    pointerToCanvas(event.clientX, event.clientY, box);

  const onPointerDown = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    if (event.button !== 0) return;
    const box = boxOf(event.currentTarget);
    const point = pointAt(event, box);
    drag.current = { box, press: point, last: point, restX: 0, restY: 0 };
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const current = drag.current;
    if (!current) return;
    if ((event.buttons & 1) === 0) {
      drag.current = null;
      return;
    }
    panTo(current, pointAt(event, current.box));
  };
  // Pans go by whole device pixels (the rest is carried to the next move), so
  // the kept layer can be moved instead of drawn again.
  const panTo = (current: Drag, point: Point) => {
    const scale = size.current.zoom * size.current.ratio;
    const wantX = point.x - current.last.x + current.restX;
    const wantY = point.y - current.last.y + current.restY;
    const stepX = Math.round(wantX * scale) / scale;
    const stepY = Math.round(wantY * scale) / scale;
    current.restX = wantX - stepX;
    current.restY = wantY - stepY;
    current.last = point;
    if (stepX !== 0 || stepY !== 0) latest.current.onPanBy(stepX, stepY);
  };
  const onPointerUp = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const current = drag.current;
    if (!current) return;
    drag.current = null;
    const point = pointAt(event, current.box);
    panTo(current, point);
    if (isClick(current.press, point)) latest.current.onClickAt(point);
  };

  return (
    <canvas
      ref={canvasRef}
      className="map-canvas"
      aria-label="Map of known space"
      data-zoom={props.view.zoom}
      data-pan={`${props.view.panX},${props.view.panY}`}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerLeave={() => {
        drag.current = null;
      }}
    />
  );
}

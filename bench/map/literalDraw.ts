// The map drawn exactly as described, step by step, as the reference picture
// for the app's batched drawing: every link pair stroked (so each connection
// twice, once per direction) in one path, and every system filled with its
// own arc in table order.
import type { MapScene } from '../../ui/workspaces/MapWorkspace/drawMap';
import { projectAll } from '../../ui/workspaces/MapWorkspace/mapView';
import { systemFill, systemRadius } from '../../ui/workspaces/MapWorkspace/mapStyle';
import { allStargateLinks } from '../../ui/static/stargates';

export function drawMapLiteral(ctx: CanvasRenderingContext2D, scene: MapScene): void {
  const { model, width, height, view, route, selected, overlay, activity } = scene;
  const { xs, ys } = projectAll(model.systems, model.bounds, width, height, view);
  ctx.fillStyle = '#071018';
  ctx.fillRect(0, 0, width, height);
  ctx.beginPath();
  for (const [from, to] of allStargateLinks()) {
    const a = model.indexById.get(from) as number;
    const b = model.indexById.get(to) as number;
    ctx.moveTo(xs[a], ys[a]);
    ctx.lineTo(xs[b], ys[b]);
  }
  ctx.lineWidth = 0.45;
  ctx.strokeStyle = 'rgba(86, 155, 171, .13)';
  ctx.stroke();
  if (route.length > 0) {
    ctx.beginPath();
    route.forEach((index, step) => (step === 0 ? ctx.moveTo(xs[index], ys[index]) : ctx.lineTo(xs[index], ys[index])));
    ctx.lineWidth = 2;
    ctx.strokeStyle = '#42d8e8';
    ctx.stroke();
  }
  const onRoute = new Set(route);
  const useActivity = overlay && activity !== undefined;
  for (let i = 0; i < xs.length; i += 1) {
    if (xs[i] < -10 || ys[i] < -10 || xs[i] > width + 10 || ys[i] > height + 10) continue;
    const facts = {
      security: model.systems[i].security,
      onRoute: onRoute.has(i),
      overlay: useActivity,
      kills: useActivity ? activity.kills[i] : 0,
      jumps: useActivity ? activity.jumps[i] : 0,
    };
    ctx.beginPath();
    ctx.arc(xs[i], ys[i], systemRadius(facts), 0, Math.PI * 2);
    ctx.fillStyle = systemFill(facts);
    ctx.fill();
  }
  if (selected !== undefined) {
    ctx.beginPath();
    ctx.arc(xs[selected], ys[selected], 7, 0, Math.PI * 2);
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = '#42d8e8';
    ctx.stroke();
    ctx.font = '12px "Barlow Condensed"';
    ctx.fillStyle = '#e5f6f8';
    ctx.fillText(model.systems[selected].name, xs[selected] + 10, ys[selected] - 8);
  }
}

// Driven by run.mjs through the real-app runner: opens MAP in the real app,
// loads the bundled drawing code into the page and measures there. Writes its
// figures to <build>/e2e/map-bench.txt.
import { readFileSync, writeFileSync } from 'node:fs';
import { test } from 'node:test';

import {
  closeTourIfOpen, gpuRenderNodePresent, openSection, outputDir, requireEnv, sleep, startOnShell, waitUntil,
} from '../../tests/e2e/app-harness.mjs';

// The app draws without GL compositing where no usable GPU render node exists,
// so the figures below are read against what the app chose on this machine.
function compositingLabel() {
  if (process.env.WEBKIT_DISABLE_COMPOSITING_MODE === '1') return 'off (WEBKIT_DISABLE_COMPOSITING_MODE=1)';
  return gpuRenderNodePresent()
    ? 'on (a GPU render node is present)'
    : 'off, and the page drawn plain (no GPU render node: the app draws without GL compositing)';
}

const bundle = readFileSync(requireEnv('ORVELLA_MAP_BENCH_BUNDLE'), 'utf8');
const REDRAWS = 25;

// Runs an async function body in the page and returns its result.
const inPage = (driver, body, ...args) => driver.executeAsyncScript(`
  const done = arguments[arguments.length - 1];
  (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1)).then(done, (e) => done({ error: String(e && e.stack || e) }));`, ...args);

const PAGE_HELPERS = `
  const stats = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { median: at(0.5), p95: at(0.95), count: list.length };
  };
  const frames = (seconds, onFrame) => new Promise((resolve) => {
    const intervals = [];
    let last = 0;
    const end = performance.now() + seconds * 1000;
    const step = (now) => {
      if (last) intervals.push(now - last);
      last = now;
      if (onFrame) onFrame(intervals.length);
      if (now < end) requestAnimationFrame(step); else resolve(intervals);
    };
    requestAnimationFrame(step);
  });
`;

test('map drawing and interaction figures', { timeout: 600_000 }, async () => {
  const driver = await startOnShell();
  try {
    await closeTourIfOpen(driver);
    await openSection(driver, 'MAP');
    await waitUntil(async () => driver.executeScript('return !!document.querySelector(".map-canvas")'), 'the map');
    await sleep(1500);
    await driver.executeScript(bundle);

    const redraw = await inPage(driver, `${PAGE_HELPERS}
      const bench = globalThis.orvellaMapBench;
      const canvas = document.querySelector('.map-canvas');
      let zoomCss = 1;
      for (let node = canvas; node; node = node.parentElement) zoomCss *= Number(getComputedStyle(node).zoom) || 1;
      const ratio = window.devicePixelRatio || 1;
      const width = canvas.clientWidth, height = canvas.clientHeight;
      const make = () => {
        const c = document.createElement('canvas');
        c.width = canvas.width; c.height = canvas.height;
        const ctx = c.getContext('2d');
        ctx.setTransform(zoomCss * ratio, 0, 0, zoomCss * ratio, 0, 0);
        return ctx;
      };
      const app = make(), literal = make();
      const rows = [];
      for (const zoom of [1, 2.5, 8]) {
        for (const overlay of [false, true]) {
          const scene = { model: bench.model, width, height, view: { zoom, panX: 0, panY: 0 }, route: bench.route,
            selected: bench.selected, overlay, activity: bench.activity };
          const time = (draw, ctx) => {
            const list = [];
            for (let i = 0; i < arguments[0]; i += 1) {
              const t0 = performance.now();
              draw(ctx, scene);
              ctx.getImageData(0, 0, 1, 1);
              list.push(performance.now() - t0);
            }
            return stats(list);
          };
          const ours = time(bench.drawMap, app);
          const reference = time(bench.drawMapLiteral, literal);
          const a = app.getImageData(0, 0, app.canvas.width, app.canvas.height).data;
          const b = literal.getImageData(0, 0, literal.canvas.width, literal.canvas.height).data;
          let largest = 0, over8 = 0;
          for (let i = 0; i < a.length; i += 4) {
            const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
            if (d > largest) largest = d;
            if (d > 8) over8 += 1;
          }
          rows.push({ zoom, overlay, ours, reference, largest, over8, pixels: a.length / 4 });
        }
      }
      return { width, height, backing: [canvas.width, canvas.height], ratio, zoomCss, rows };`, REDRAWS);
    if (redraw.error) throw new Error(redraw.error);

    const interaction = await inPage(driver, `${PAGE_HELPERS}
      const canvas = document.querySelector('.map-canvas');
      const r = canvas.getBoundingClientRect();
      const cx = r.left + r.width / 2, cy = r.top + r.height / 2;
      // Script time inside animation frames (the map paints in one) and in the dispatched events.
      const nativeFrame = window.requestAnimationFrame.bind(window);
      let frameScript = [];
      window.requestAnimationFrame = (callback) => nativeFrame((now) => {
        const t0 = performance.now();
        callback(now);
        frameScript.push(performance.now() - t0);
      });
      const timed = (list, run) => { const t0 = performance.now(); run(); list.push(performance.now() - t0); };
      const gesture = async (setup, onFrame) => {
        frameScript = [];
        const events = [];
        setup?.();
        const intervals = await frames(3, (n) => timed(events, () => onFrame(n)));
        // Per frame: the sampling loop's own callback is one of the timed callbacks.
        const perFrame = frameScript.reduce((a, b) => a + b, 0) / Math.max(1, intervals.length);
        return { ...stats(intervals), events: stats(events), perFrameScript: perFrame };
      };
      const ceiling = await frames(3);
      const pointer = (type, x, y, buttons) => canvas.dispatchEvent(new PointerEvent(type, {
        bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0, buttons, pointerId: 1, pointerType: 'mouse', isPrimary: true }));
      const drag = await gesture(() => pointer('pointerdown', cx, cy, 1),
        (n) => pointer('pointermove', Math.round(cx + 40 * Math.sin(n / 10)), Math.round(cy + 30 * Math.cos(n / 13)), 1));
      pointer('pointerup', cx, cy, 0);
      const wheel = await gesture(undefined, (n) => canvas.dispatchEvent(new WheelEvent('wheel', {
        bubbles: true, cancelable: true, clientX: cx, clientY: cy, deltaY: Math.floor(n / 12) % 2 ? 120 : -120 })));
      window.requestAnimationFrame = nativeFrame;
      await new Promise((resolve) => setTimeout(resolve, 500));
      // The floor of any change: four pixels of the map canvas repainted each frame, nothing drawn.
      const ctx = canvas.getContext('2d');
      const floor = await frames(3, (n) => {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = n % 2 ? '#071018' : '#081119';
        ctx.fillRect(0, 0, 2, 2);
      });
      // Put the app's own picture back.
      window.dispatchEvent(new Event('resize'));
      return { ceiling: stats(ceiling), drag, wheel, floor: stats(floor) };`);
    if (interaction.error) throw new Error(interaction.error);

    // A long page scrolled as a hand would: SHIPS' hull grid, 160 px a frame, against
    // the idle frame of the same page. (MY STUFF's inventory is measured with its
    // 120,000-row pilot by bench/mystuff.)
    await openSection(driver, 'SHIPS');
    await waitUntil(async () => driver.executeScript('return document.querySelectorAll(".hull-card-cell").length > 20'), 'the hull grid');
    const shipsScroll = await inPage(driver, `${PAGE_HELPERS}
      window.scrollTo(0, 0);
      const idle = await frames(3);
      const range = Math.max(1, document.scrollingElement.scrollHeight - innerHeight);
      const scroll = await frames(3, (n) => window.scrollTo(0, (n * 160) % range));
      window.scrollTo(0, 0);
      // The floor of a scroll: the whole window repainted with nothing moved.
      const repaint = await frames(3, (n) => { document.body.style.color = n % 2 ? '#d0d6da' : '#d0d6db'; });
      document.body.style.color = '';
      return { idle: stats(idle), scroll: stats(scroll), repaint: stats(repaint), range };`);
    if (shipsScroll.error) throw new Error(shipsScroll.error);

    const load = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
    const ms = (value) => `${value.toFixed(1)} ms`;
    const lines = [
      `canvas ${redraw.width} × ${redraw.height} CSS px, backing store ${redraw.backing.join(' × ')}, device pixel ratio ${redraw.ratio}, shell zoom ${redraw.zoomCss}`,
      `load average ${load}; web engine compositing ${compositingLabel()}`,
      '',
      'full redraw with the Brapelille → Jita route (flushed by a 1-pixel getImageData), median / p95:',
      ...redraw.rows.map((row) =>
        `  zoom ${String(row.zoom).padEnd(3)} overlay ${row.overlay ? 'on ' : 'off'}  app ${ms(row.ours.median)} / ${ms(row.ours.p95)}`
        + `   literal ${ms(row.reference.median)} / ${ms(row.reference.p95)}`
        + `   largest channel difference ${row.largest}/255, ${row.over8} of ${row.pixels} pixels differ by more than 8`),
      '',
      'frame interval (requestAnimationFrame), median / p95, events dispatched each frame:',
      `  empty animation (ceiling)  ${ms(interaction.ceiling.median)} / ${ms(interaction.ceiling.p95)}  (${interaction.ceiling.count} frames)`,
      `  2 px repainted per frame   ${ms(interaction.floor.median)} / ${ms(interaction.floor.p95)}  (${interaction.floor.count} frames)`
        + `  = ${(interaction.floor.median / interaction.ceiling.median).toFixed(2)} × ceiling (the cost of any change on screen)`,
      ...[['drag', interaction.drag], ['wheel zoom', interaction.wheel]].map(([name, row]) =>
        `  ${name.padEnd(26)} ${ms(row.median)} / ${ms(row.p95)}  (${row.count} frames)`
        + `  = ${(row.median / interaction.ceiling.median).toFixed(2)} × ceiling, ${(row.median / interaction.floor.median).toFixed(2)} × the 2 px floor`),
      '',
      'where a gesture frame goes (script; the rest of the interval is the engine\'s layout, paint and compositing):',
      ...[['drag', interaction.drag], ['wheel zoom', interaction.wheel]].map(([name, row]) =>
        `  ${name.padEnd(10)} dispatching the event ${ms(row.events.median)} (median); all script per frame, event and map paint included, ${ms(row.perFrameScript)} (mean)`),
      '',
      `SHIPS scrolled at 160 px a frame over ${Math.round(shipsScroll.range)} px: ${ms(shipsScroll.scroll.median)} / ${ms(shipsScroll.scroll.p95)}`
        + ` against ${ms(shipsScroll.idle.median)} idle = ${(shipsScroll.scroll.median / shipsScroll.idle.median).toFixed(2)} × idle`,
      `  the whole window repainted with nothing moved: ${ms(shipsScroll.repaint.median)} / ${ms(shipsScroll.repaint.p95)}`
        + ` (the scroll is ${(shipsScroll.scroll.median / shipsScroll.repaint.median).toFixed(2)} × that floor)`,
      '',
      `redraw median against the ceiling's frame interval: worst ${(Math.max(...redraw.rows.map((row) => row.ours.median)) / interaction.ceiling.median).toFixed(2)} ×`,
    ];
    writeFileSync(`${outputDir}/map-bench.txt`, `${lines.join('\n')}\n`);
  } finally {
    await driver.quit();
  }
});

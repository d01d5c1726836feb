// Bundled by run.mjs into one script that the benchmark evaluates inside the
// running app: the app's own map drawing beside the literal reference.
import { findRoute } from '../../ui/static/route';
import { drawMap } from '../../ui/workspaces/MapWorkspace/drawMap';
import { knownSpaceModel } from '../../ui/workspaces/MapWorkspace/mapModel';
import { drawMapLiteral } from './literalDraw';

const model = knownSpaceModel();
const route = (findRoute('Brapelille', 'Jita', true)?.systems ?? []).map((system) => model.indexById.get(system.id) as number);

// Activity like the simulator's snapshot, spread over the map so the overlay has work to do.
const kills = new Float64Array(model.systems.length);
const jumps = new Float64Array(model.systems.length);
model.systems.forEach((_, index) => {
  kills[index] = index % 7 === 0 ? 3 : 0;
  jumps[index] = (index * 37) % 900;
});

(globalThis as Record<string, unknown>).orvellaMapBench = {
  model,
  route,
  activity: { kills, jumps },
  selected: model.indexById.get(30002659),
  drawMap,
  drawMapLiteral,
};

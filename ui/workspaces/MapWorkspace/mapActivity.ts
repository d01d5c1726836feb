// The snapshot's figures per map system, for the overlay and the side panel.
import { systemJumpsIn, systemKillsIn, type RouteActivitySnapshot } from '../../core/activity/routeRisk';
import type { MapActivity } from './drawMap';
import type { MapModel } from './mapModel';

export function mapActivityOf(model: MapModel, snapshot: RouteActivitySnapshot): MapActivity {
  const kills = new Float64Array(model.systems.length);
  const jumps = new Float64Array(model.systems.length);
  model.systems.forEach((system, index) => {
    const counts = systemKillsIn(snapshot, system.id);
    kills[index] = counts.shipKills + counts.podKills;
    jumps[index] = systemJumpsIn(snapshot, system.id);
  });
  return { kills, jumps };
}

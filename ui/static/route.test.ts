import { describe, expect, it } from 'vitest';
import { findRoute, findRoutesFrom, jumpCount, lowerSecurityCount, routeDestination, routeStart } from './route';
import { createRouteGraph, type RouteGraph } from './routeGraph';
import { searchRoute } from './routeSearch';
import { allSystems, findSystemByName, type SolarSystem } from './systems';
import { allStargateLinks, type StargateLink } from './stargates';

const names = (route: ReturnType<typeof findRoute>) => route?.systems.map((s) => s.name);

describe('findRoute on the shipped map', () => {
  it.each([
    // from, to, avoid, jumps, cost
    ['Brapelille', 'Jita', true, 18, 18],
    ['Brapelille', 'Jita', false, 16, 16],
    ['Jita', 'Amarr', true, 11, 22],
    ['Jita', 'Amarr', false, 11, 11],
    ['Amarr', 'Jita', true, 11, 22],
  ])('%s → %s avoiding=%s: %i jumps, cost %i', (from, to, avoid, jumps, cost) => {
    const route = findRoute(from, to, avoid)!;
    expect(route.systems).toHaveLength(jumps + 1);
    expect(jumpCount(route)).toBe(jumps);
    expect(route.cost).toBe(cost);
    expect(routeStart(route).name).toBe(from);
    expect(routeDestination(route).name).toBe(to);
  });

  it('counts lower-security systems with both ends, on the stored value', () => {
    expect(lowerSecurityCount(findRoute('Brapelille', 'Jita', false)!.systems)).toBe(1);
    expect(lowerSecurityCount(findRoute('Brapelille', 'Jita', true)!.systems)).toBe(0);
    // Olettiers (0.434761) as an end: shown as 0.4, counted once.
    expect(lowerSecurityCount(findRoute('Olettiers', 'Olettiers', false)!.systems)).toBe(1);
    expect(jumpCount(findRoute('Olettiers', 'Olettiers', false)!)).toBe(0);
  });

  it('steers round lower-security systems only when it pays', () => {
    const safe = findRoute('Brapelille', 'Jita', true)!;
    expect(safe.systems.every((s) => s.security >= 0.5)).toBe(true);
    const short = findRoute('Brapelille', 'Jita', false)!;
    expect(short.systems.filter((s) => s.security < 0.5).map((s) => [s.name, s.security])).toEqual([['Olettiers', 0.434761]]);
    // No high-security way round Ahbazon: one lower-security system costs 12.
    const amarr = findRoute('Jita', 'Amarr', true)!;
    expect(amarr.systems.filter((s) => s.security < 0.5).map((s) => [s.name, s.security])).toEqual([['Ahbazon', 0.42052]]);
  });

  it('gives consecutive systems joined by a stargate', () => {
    const linked = new Set(allStargateLinks().map(([a, b]) => `${a}>${b}`));
    const route = findRoute('Brapelille', 'Jita', true)!;
    for (let i = 1; i < route.systems.length; i += 1) {
      expect(linked.has(`${route.systems[i - 1].id}>${route.systems[i].id}`)).toBe(true);
    }
  });

  it('keeps out of the systems on an avoid list unless one is an end', () => {
    const usual = findRoute('Brapelille', 'Jita', true)!;
    const avoided = usual.systems[9];
    const round = findRoute('Brapelille', 'Jita', true, [avoided.id])!;
    expect(round.systems.map((s) => s.id)).not.toContain(avoided.id);
    expect(names(round)?.at(-1)).toBe('Jita');
    // An empty list, or one naming only the ends or unknown IDs, changes nothing.
    const jita = findSystemByName('Jita')!.id;
    const brapelille = findSystemByName('Brapelille')!.id;
    expect(findRoute('Brapelille', 'Jita', true, [])).toEqual(usual);
    expect(findRoute('Brapelille', 'Jita', true, [jita, brapelille, 12345])).toEqual(usual);
  });

  it('resolves names like the name lookup and treats a route to itself as zero jumps', () => {
    expect(names(findRoute('  jita ', 'JITA', true))).toEqual(['Jita']);
    expect(findRoute('Jita', 'Jita', false)!.cost).toBe(0);
  });

  it.each([
    ['Jit', 'Amarr'],
    ['Jita', 'Nowhere'],
    ['', 'Jita'],
  ])('gives nothing for an unknown name (%j → %j)', (from, to) => {
    expect(findRoute(from, to, true)).toBeUndefined();
  });

  it('never crosses between parts of the graph', () => {
    const pochven = allSystems().filter((s) => s.regionId === 10000070);
    expect(pochven).toHaveLength(27);
    for (const system of pochven.slice(0, 3)) {
      expect(findRoute('Jita', system.name, false)).toBeUndefined();
      expect(findRoute(system.name, 'Amarr', true)).toBeUndefined();
    }
    // Inside region 10000070 routes exist.
    expect(findRoute(pochven[0].name, pochven[1].name, false)).toBeDefined();

    const withGate = new Set(allStargateLinks().map(([a]) => a));
    const gateless = allSystems().filter((s) => !withGate.has(s.id));
    expect(gateless).toHaveLength(217);
    expect(new Set(gateless.map((s) => s.regionId))).toEqual(new Set([10000004, 10000017, 10000019]));
    for (const system of gateless.slice(0, 5)) {
      expect(findRoute('Jita', system.name, false)).toBeUndefined();
      expect(names(findRoute(system.name, system.name, false))).toEqual([system.name]);
    }
  });

  it('falls into the connected parts the export implies', () => {
    const graph = createRouteGraph(allSystems(), allStargateLinks());
    const part = new Int32Array(graph.systems.length).fill(-1);
    const sizes: number[] = [];
    for (let s = 0; s < part.length; s += 1) {
      if (part[s] !== -1) continue;
      const stack = [s];
      part[s] = sizes.length;
      let size = 0;
      while (stack.length) {
        const at = stack.pop()!;
        size += 1;
        for (let k = graph.offsets[at]; k < graph.offsets[at + 1]; k += 1) {
          const next = graph.targets[k];
          if (part[next] === -1) {
            part[next] = sizes.length;
            stack.push(next);
          }
        }
      }
      sizes.push(size);
    }
    sizes.sort((a, b) => b - a);
    expect(sizes.length).toBe(221);
    expect(sizes.slice(0, 4)).toEqual([5228, 27, 7, 6]);
    const main = part[graph.indexById.get(findSystemByName('Jita')!.id)!];
    for (const hub of ['Amarr', 'Dodixie', 'Rens', 'Hek', 'Zarzakh']) {
      expect(part[graph.indexById.get(findSystemByName(hub)!.id)!]).toBe(main);
    }
  });
});

function system(id: number, security: number): SolarSystem {
  return { id, name: `S${id}`, security, regionId: 1, x: 0, y: 0 };
}

function bothWays(pairs: [number, number][]): StargateLink[] {
  return pairs.flatMap(([a, b]) => [
    [a, b],
    [b, a],
  ]) as StargateLink[];
}

describe('route search on small graphs', () => {
  // 1 → 2 → 4 (2 stored at 0.49, shown as "0.5") and 1 → 3 → 5 → 4 (all high).
  const graph = createRouteGraph(
    [system(1, 0.9), system(2, 0.49), system(3, 0.7), system(4, 0.8), system(5, 0.6)],
    bothWays([
      [1, 2],
      [2, 4],
      [1, 3],
      [3, 5],
      [5, 4],
    ]),
  );
  const ids = (g: RouteGraph, path: number[] | undefined) => path?.map((i) => g.systems[i].id);

  it('avoids a system stored just below 0.5', () => {
    expect(ids(graph, searchRoute(graph, 0, 3, true)?.path)).toEqual([1, 3, 5, 4]);
    expect(searchRoute(graph, 0, 3, true)?.cost).toBe(3);
    expect(ids(graph, searchRoute(graph, 0, 3, false)?.path)).toEqual([1, 2, 4]);
  });

  it('charges the entered system, never the start', () => {
    expect(searchRoute(graph, 1, 0, true)).toEqual({ path: [1, 0], cost: 1 });
    expect(searchRoute(graph, 0, 1, true)).toEqual({ path: [0, 1], cost: 12 });
  });

  it('among equally good routes follows the system added to the open set first', () => {
    // Diamond 1 → {2, 3} → 4: the neighbour listed first wins the tie.
    const diamond = (first: number, second: number) =>
      createRouteGraph(
        [system(1, 1), system(2, 1), system(3, 1), system(4, 1)],
        [
          [1, first],
          [1, second],
          [2, 4],
          [3, 4],
        ],
      );
    expect(ids(diamond(2, 3), searchRoute(diamond(2, 3), 0, 3, true)?.path)).toEqual([1, 2, 4]);
    expect(ids(diamond(3, 2), searchRoute(diamond(3, 2), 0, 3, true)?.path)).toEqual([1, 3, 4]);
  });

  it('never passes through an avoided system, though it may end there', () => {
    const avoided = Uint8Array.from([0, 0, 1, 0, 0]); // system 3
    expect(ids(graph, searchRoute(graph, 0, 3, false, avoided)?.path)).toEqual([1, 2, 4]);
    expect(ids(graph, searchRoute(graph, 0, 3, true, avoided)?.path)).toEqual([1, 2, 4]);
    expect(ids(graph, searchRoute(graph, 0, 2, true, avoided)?.path)).toEqual([1, 3]);
    expect(ids(graph, searchRoute(graph, 2, 3, true, avoided)?.path)).toEqual([3, 5, 4]);
    // Both ways round cut off: no route at all.
    expect(searchRoute(graph, 0, 3, true, Uint8Array.from([0, 1, 1, 0, 0]))).toBeUndefined();
  });

  it('skips links naming unknown systems', () => {
    const g = createRouteGraph([system(1, 1), system(2, 1)], [[1, 99], [99, 2], [1, 2]] as StargateLink[]);
    expect(searchRoute(g, 0, 1, false)).toEqual({ path: [0, 1], cost: 1 });
  });
});

/** The search written the plain way: linear scan of an open list kept in first-added order. */
function linearReference(graph: RouteGraph, start: number, goal: number, avoid: boolean, avoided?: Uint8Array) {
  const dist = new Map<number, number>([[start, 0]]);
  const pred = new Map<number, number>();
  const open: number[] = [start];
  while (open.length > 0) {
    let best = 0;
    for (let i = 1; i < open.length; i += 1) if (dist.get(open[i])! < dist.get(open[best])!) best = i;
    const current = open.splice(best, 1)[0];
    if (current === goal) break;
    for (let k = graph.offsets[current]; k < graph.offsets[current + 1]; k += 1) {
      const next = graph.targets[k];
      if (avoided?.[next] === 1 && next !== goal) continue;
      const candidate = dist.get(current)! + (avoid && graph.lowSecurity[next] ? 12 : 1);
      if (candidate < (dist.get(next) ?? Infinity)) {
        dist.set(next, candidate);
        pred.set(next, current);
        if (!open.includes(next)) open.push(next);
      }
    }
  }
  if (!dist.has(goal)) return undefined;
  const path = [goal];
  while (path[path.length - 1] !== start) path.push(pred.get(path[path.length - 1])!);
  return { path: path.reverse(), cost: dist.get(goal)! };
}

/** Small deterministic generator (mulberry32). */
function random(seed: number) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe('the route search equals the linear-scan search', () => {
  it('on random pairs of the shipped map', () => {
    const graph = createRouteGraph(allSystems(), allStargateLinks());
    const next = random(20261215);
    const n = graph.systems.length;
    for (let i = 0; i < 150; i += 1) {
      const from = Math.floor(next() * n);
      const to = Math.floor(next() * n);
      for (const avoid of [true, false]) {
        expect(searchRoute(graph, from, to, avoid)).toEqual(linearReference(graph, from, to, avoid));
      }
    }
  }, 60_000);

  it('on random small graphs full of equal-cost choices', () => {
    const next = random(7);
    for (let round = 0; round < 300; round += 1) {
      // A grid with some extra edges: many equally short routes, so the tie-break decides.
      const width = 3 + Math.floor(next() * 5);
      const height = 3 + Math.floor(next() * 5);
      const systems: SolarSystem[] = [];
      for (let i = 0; i < width * height; i += 1) systems.push(system(i + 1, next() < 0.3 ? 0.4 : 0.9));
      const pairs: [number, number][] = [];
      for (let r = 0; r < height; r += 1) {
        for (let c = 0; c < width; c += 1) {
          const id = r * width + c + 1;
          if (c + 1 < width && next() < 0.85) pairs.push([id, id + 1]);
          if (r + 1 < height && next() < 0.85) pairs.push([id, id + width]);
          if (next() < 0.1) pairs.push([id, 1 + Math.floor(next() * width * height)]);
        }
      }
      // Shuffle the link order: neighbour order must drive the choice the same way in both.
      const links = bothWays(pairs.filter(([a, b]) => a !== b));
      for (let i = links.length - 1; i > 0; i -= 1) {
        const j = Math.floor(next() * (i + 1));
        [links[i], links[j]] = [links[j], links[i]];
      }
      const graph = createRouteGraph(systems, links);
      for (let q = 0; q < 10; q += 1) {
        const from = Math.floor(next() * systems.length);
        const to = Math.floor(next() * systems.length);
        const avoid = next() < 0.5;
        expect(searchRoute(graph, from, to, avoid)).toEqual(linearReference(graph, from, to, avoid));
        // A few systems on the avoid list, sometimes one of the ends.
        const avoided = new Uint8Array(systems.length);
        for (let k = 0; k < 3; k += 1) avoided[Math.floor(next() * systems.length)] = 1;
        expect(searchRoute(graph, from, to, avoid, avoided)).toEqual(linearReference(graph, from, to, avoid, avoided));
      }
    }
  }, 60_000);
});

describe('findRoutesFrom', () => {
  it.each([
    ['Jita', true],
    ['Jita', false],
    ['Tama', true],
    ['Dodixie', false],
  ])('gives from %s (avoid %s) exactly what findRoute gives', (from, avoid) => {
    const routesFrom = findRoutesFrom(from, avoid);
    const names = allSystems().filter((_, index) => index % 61 === 0).map((system) => system.name);
    for (const to of [...names, 'Perimeter', from, 'Nowhere']) {
      expect(routesFrom(to)).toEqual(findRoute(from, to, avoid));
    }
  });

  it('gives nothing from an unknown start', () => {
    expect(findRoutesFrom('Nowhere', true)('Jita')).toBeUndefined();
  });
});

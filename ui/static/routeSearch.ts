// Shortest stargate path with a cost per entered system: 1, or 12 for a
// lower-security system when avoiding. Among open systems of equal distance
// the one first added to the open set earliest is expanded first; a system
// whose distance drops keeps its place. The open set is a binary heap keyed
// by (distance, sequence number of first addition), which is exactly that
// order, so the route chosen among equal ones matches a plain linear scan.
import type { RouteGraph } from './routeGraph';

export const HIGH_SECURITY_STEP = 1;
export const LOW_SECURITY_STEP = 12;

export interface RoutePath {
  /** graph indexes from start to destination, both included */
  path: number[];
  cost: number;
}

const UNREACHED = 0x7fffffff;
const NOT_OPEN = -1;

interface Scratch {
  dist: Int32Array;
  seq: Int32Array;
  pred: Int32Array;
  pos: Int32Array;
  heap: Int32Array;
}

// Scratch arrays are reset at the start of every search; the search is
// synchronous, so reusing them carries no state from one call to the next.
const scratchByGraph = new WeakMap<RouteGraph, Scratch>();

function scratchFor(graph: RouteGraph): Scratch {
  let scratch = scratchByGraph.get(graph);
  if (!scratch) {
    const n = graph.systems.length;
    scratch = {
      dist: new Int32Array(n),
      seq: new Int32Array(n),
      pred: new Int32Array(n),
      pos: new Int32Array(n),
      heap: new Int32Array(n),
    };
    scratchByGraph.set(graph, scratch);
  }
  return scratch;
}

export function searchRoute(graph: RouteGraph, start: number, goal: number, avoidLowSecurity: boolean): RoutePath | undefined {
  const n = graph.systems.length;
  if (!(start >= 0 && start < n && goal >= 0 && goal < n)) return undefined;
  const { dist, seq, pred, pos, heap } = scratchFor(graph);
  const { offsets, targets, lowSecurity } = graph;
  dist.fill(UNREACHED);
  pos.fill(NOT_OPEN);
  const lowStep = avoidLowSecurity ? LOW_SECURITY_STEP : HIGH_SECURITY_STEP;

  let size = 0;
  let nextSeq = 0;

  const before = (a: number, b: number): boolean => dist[a] < dist[b] || (dist[a] === dist[b] && seq[a] < seq[b]);

  const siftUp = (at: number): void => {
    const node = heap[at];
    while (at > 0) {
      const parentAt = (at - 1) >> 1;
      const parent = heap[parentAt];
      if (!before(node, parent)) break;
      heap[at] = parent;
      pos[parent] = at;
      at = parentAt;
    }
    heap[at] = node;
    pos[node] = at;
  };

  const siftDown = (at: number): void => {
    const node = heap[at];
    for (;;) {
      let child = 2 * at + 1;
      if (child >= size) break;
      if (child + 1 < size && before(heap[child + 1], heap[child])) child += 1;
      const c = heap[child];
      if (!before(c, node)) break;
      heap[at] = c;
      pos[c] = at;
      at = child;
    }
    heap[at] = node;
    pos[node] = at;
  };

  dist[start] = 0;
  pred[start] = -1;
  seq[start] = nextSeq++;
  heap[0] = start;
  pos[start] = 0;
  size = 1;

  while (size > 0) {
    const current = heap[0];
    pos[current] = NOT_OPEN;
    size -= 1;
    if (size > 0) {
      heap[0] = heap[size];
      siftDown(0);
    }
    if (current === goal) break;

    const base = dist[current];
    for (let k = offsets[current], end = offsets[current + 1]; k < end; k += 1) {
      const next = targets[k];
      const candidate = base + (lowSecurity[next] ? lowStep : HIGH_SECURITY_STEP);
      if (candidate >= dist[next]) continue;
      dist[next] = candidate;
      pred[next] = current;
      if (pos[next] === NOT_OPEN) {
        seq[next] = nextSeq++;
        heap[size] = next;
        size += 1;
        siftUp(size - 1);
      } else {
        siftUp(pos[next]);
      }
    }
  }

  if (dist[goal] === UNREACHED) return undefined;
  const path: number[] = [];
  for (let at = goal; at !== -1; at = pred[at]) path.push(at);
  path.reverse();
  return { path, cost: dist[goal] };
}

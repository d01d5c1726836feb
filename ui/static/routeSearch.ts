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
  pred: Int32Array;
  /** sequence number of the system's first addition to the open set */
  seq: Int32Array;
  /** heap slot of an open system, NOT_OPEN otherwise */
  pos: Int32Array;
  heapNode: Int32Array;
  /** heap keys: distance × seqScale + seq, one number that orders by (distance, seq) exactly */
  heapKey: Float64Array;
  seqScale: number;
}

// Scratch arrays are reset at the start of every search; the search is
// synchronous, so reusing them carries no state from one call to the next.
const scratchByGraph = new WeakMap<RouteGraph, Scratch>();

function scratchFor(graph: RouteGraph): Scratch {
  let scratch = scratchByGraph.get(graph);
  if (!scratch) {
    const n = graph.systems.length;
    // A system is added at most once per search (entry costs never change), so
    // seq < n; distances stay below 12·n, so the keys are exact doubles.
    scratch = {
      dist: new Int32Array(n),
      pred: new Int32Array(n),
      seq: new Int32Array(n),
      pos: new Int32Array(n),
      heapNode: new Int32Array(n),
      heapKey: new Float64Array(n),
      seqScale: 2 ** Math.ceil(Math.log2(n + 1)),
    };
    scratchByGraph.set(graph, scratch);
  }
  return scratch;
}

export function searchRoute(graph: RouteGraph, start: number, goal: number, avoidLowSecurity: boolean): RoutePath | undefined {
  const n = graph.systems.length;
  if (!(Number.isInteger(start) && Number.isInteger(goal) && start >= 0 && start < n && goal >= 0 && goal < n)) {
    return undefined;
  }
  const { dist, pred, seq, pos, heapNode, heapKey, seqScale } = scratchFor(graph);
  const { offsets, targets, lowSecurity } = graph;
  dist.fill(UNREACHED);
  pos.fill(NOT_OPEN);
  const lowStep = avoidLowSecurity ? LOW_SECURITY_STEP : HIGH_SECURITY_STEP;

  let size = 0;
  let nextSeq = 0;

  // Moves the entry at `at` towards the root until its parent is smaller.
  const siftUp = (at: number, node: number, key: number): void => {
    while (at > 0) {
      const parentAt = (at - 1) >> 1;
      const parentKey = heapKey[parentAt];
      if (parentKey <= key) break;
      const parent = heapNode[parentAt];
      heapNode[at] = parent;
      heapKey[at] = parentKey;
      pos[parent] = at;
      at = parentAt;
    }
    heapNode[at] = node;
    heapKey[at] = key;
    pos[node] = at;
  };

  // Places `node` with `key` at the root slot and moves it down.
  const siftDownFromRoot = (node: number, key: number): void => {
    let at = 0;
    for (;;) {
      let child = 2 * at + 1;
      if (child >= size) break;
      let childKey = heapKey[child];
      if (child + 1 < size && heapKey[child + 1] < childKey) {
        child += 1;
        childKey = heapKey[child];
      }
      if (childKey >= key) break;
      const c = heapNode[child];
      heapNode[at] = c;
      heapKey[at] = childKey;
      pos[c] = at;
      at = child;
    }
    heapNode[at] = node;
    heapKey[at] = key;
    pos[node] = at;
  };

  dist[start] = 0;
  pred[start] = -1;
  seq[start] = nextSeq++;
  siftUp(0, start, seq[start]);
  size = 1;

  while (size > 0) {
    const current = heapNode[0];
    pos[current] = NOT_OPEN;
    size -= 1;
    if (size > 0) siftDownFromRoot(heapNode[size], heapKey[size]);
    if (current === goal) break;

    const base = dist[current];
    for (let k = offsets[current], end = offsets[current + 1]; k < end; k += 1) {
      const next = targets[k];
      const candidate = base + (lowSecurity[next] === 1 ? lowStep : HIGH_SECURITY_STEP);
      if (candidate >= dist[next]) continue;
      dist[next] = candidate;
      pred[next] = current;
      if (pos[next] === NOT_OPEN) {
        // First addition (a closed system is never lowered again: entry costs are fixed).
        seq[next] = nextSeq++;
        size += 1;
        siftUp(size - 1, next, candidate * seqScale + seq[next]);
      } else {
        // Lowered while open: same sequence number, so it keeps its place among equals.
        siftUp(pos[next], next, candidate * seqScale + seq[next]);
      }
    }
  }

  if (dist[goal] === UNREACHED) return undefined;
  const path: number[] = [];
  for (let at = goal; at !== -1; at = pred[at]) path.push(at);
  path.reverse();
  return { path, cost: dist[goal] };
}

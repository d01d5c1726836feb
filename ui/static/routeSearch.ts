// Shortest stargate path with a cost per entered system: 1, or 12 for a
// lower-security system when avoiding. Among open systems of equal distance
// the one first added to the open set is expanded first.
//
// The cost belongs to the system entered, not to the gate, and systems leave
// the open set in order of distance; so the first neighbour to reach a system
// already offers its lowest distance, and any later one offers at least as
// much. Each system therefore joins the open set once, with its final
// distance, and the open set can be a ring of first-in-first-out buckets, one
// per distance modulo (largest step + 1). Within a bucket the queue order is
// the order of first addition, which is exactly the tie-break of a heap keyed
// by (distance, first-added sequence) or of a plain linear scan.
import type { RouteGraph } from './routeGraph';

export const HIGH_SECURITY_STEP = 1;
export const LOW_SECURITY_STEP = 12;

export interface RoutePath {
  /** graph indexes from start to destination, both included */
  path: number[];
  cost: number;
}

const UNREACHED = 0x7fffffff;
const NONE = -1;
/** Open distances lie within [d, d + LOW_SECURITY_STEP] of the one being expanded. */
const RING = LOW_SECURITY_STEP + 1;

interface Scratch {
  dist: Int32Array;
  pred: Int32Array;
  /** next system in the same bucket, NONE at a bucket's tail */
  nextInBucket: Int32Array;
  bucketHead: Int32Array;
  bucketTail: Int32Array;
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
      pred: new Int32Array(n),
      nextInBucket: new Int32Array(n),
      bucketHead: new Int32Array(RING),
      bucketTail: new Int32Array(RING),
    };
    scratchByGraph.set(graph, scratch);
  }
  return scratch;
}

/**
 * Systems the search never enters, marked 1 by graph index, except the goal:
 * an avoided system is still reachable as a route's end. The start is never
 * entered, so it needs no exception.
 */
export type AvoidedSystems = Uint8Array;

export function searchRoute(
  graph: RouteGraph,
  start: number,
  goal: number,
  avoidLowSecurity: boolean,
  avoided?: AvoidedSystems,
): RoutePath | undefined {
  const n = graph.systems.length;
  if (!(Number.isInteger(start) && Number.isInteger(goal) && start >= 0 && start < n && goal >= 0 && goal < n)) {
    return undefined;
  }
  const { dist, pred } = explore(graph, start, goal, avoidLowSecurity, avoided);
  return pathFrom(dist, pred, goal);
}

/** Every system's cheapest path from one start, as a tree to read paths from. */
export interface RouteTree {
  dist: Int32Array;
  pred: Int32Array;
}

/**
 * Runs the search from `start` to the end. A system's predecessor is fixed
 * when it is first reached, so each path read from the tree equals the one
 * `searchRoute` returns for that goal; one search serves many destinations.
 */
export function searchRouteTree(graph: RouteGraph, start: number, avoidLowSecurity: boolean): RouteTree | undefined {
  const n = graph.systems.length;
  if (!(Number.isInteger(start) && start >= 0 && start < n)) return undefined;
  const { dist, pred } = explore(graph, start, NONE, avoidLowSecurity);
  return { dist: dist.slice(), pred: pred.slice() };
}

export function pathInTree(tree: RouteTree, goal: number): RoutePath | undefined {
  if (!(Number.isInteger(goal) && goal >= 0 && goal < tree.dist.length)) return undefined;
  return pathFrom(tree.dist, tree.pred, goal);
}

function pathFrom(dist: Int32Array, pred: Int32Array, goal: number): RoutePath | undefined {
  if (dist[goal] === UNREACHED) return undefined;
  let length = 1;
  for (let at = goal; pred[at] !== NONE; at = pred[at]) length += 1;
  const path: number[] = new Array(length);
  for (let at = goal, i = length - 1; i >= 0; at = pred[at], i -= 1) path[i] = at;
  return { path, cost: dist[goal] };
}

/** The search itself, stopping once `goal` leaves the open set (never for NONE). */
function explore(graph: RouteGraph, start: number, goal: number, avoidLowSecurity: boolean, avoided?: AvoidedSystems): Scratch {
  const scratch = scratchFor(graph);
  const { dist, pred, nextInBucket, bucketHead, bucketTail } = scratch;
  const { offsets, targets, lowSecurity } = graph;
  dist.fill(UNREACHED);
  bucketHead.fill(NONE);
  const lowStep = avoidLowSecurity ? LOW_SECURITY_STEP : HIGH_SECURITY_STEP;

  dist[start] = 0;
  pred[start] = NONE;
  nextInBucket[start] = NONE;
  bucketHead[0] = start;
  bucketTail[0] = start;
  let open = 1;
  // The bucket of the distance being expanded.
  let bucket = 0;

  while (open > 0) {
    while (bucketHead[bucket] === NONE) bucket = bucket + 1 === RING ? 0 : bucket + 1;
    const current = bucketHead[bucket];
    bucketHead[bucket] = nextInBucket[current];
    open -= 1;
    if (current === goal) break;

    const base = dist[current];
    for (let k = offsets[current], end = offsets[current + 1]; k < end; k += 1) {
      const next = targets[k];
      if (dist[next] !== UNREACHED) continue;
      if (avoided !== undefined && avoided[next] === 1 && next !== goal) continue;
      const step = lowSecurity[next] === 1 ? lowStep : HIGH_SECURITY_STEP;
      dist[next] = base + step;
      pred[next] = current;
      nextInBucket[next] = NONE;
      const into = bucket + step < RING ? bucket + step : bucket + step - RING;
      if (bucketHead[into] === NONE) bucketHead[into] = next;
      else nextInBucket[bucketTail[into]] = next;
      bucketTail[into] = next;
      open += 1;
    }
  }

  return scratch;
}

// PLAN's rules without React: starting values, the ship list, the planning
// origin, and the sentences of the save message and the pre-flight list.
import type { OwnedShip } from '../../core/esi/characterSync';
import type { OperationDraft, TimeWindow } from '../../shell/operationDraft';
import type { RouteHome } from '../../shell/routeHome';
import { classifyHullActivities, type ActivityCode } from '../../static/hullActivities';
import { getShipByTypeId } from '../../static/ships';
import { countText } from '../../shell/countText';

export interface PlanStart {
  activity: ActivityCode;
  timeWindow: TimeWindow;
  destination: string;
  shipItemId?: number;
}

export function initialPlan(draft: OperationDraft | undefined, lastActivity: ActivityCode | undefined): PlanStart {
  return {
    activity: draft?.activity ?? lastActivity ?? 'MINE',
    timeWindow: draft?.timeWindow ?? '1 HOUR',
    destination: draft?.destination ?? '',
    ...(draft ? { shipItemId: draft.shipItemId } : {}),
  };
}

/** Owned ships whose hull is tagged for the activity, in snapshot order; each hull type is classified once. */
export function eligibleShips(ships: readonly OwnedShip[], activity: ActivityCode): OwnedShip[] {
  const verdicts = new Map<number, boolean>();
  return ships.filter((ship) => {
    let eligible = verdicts.get(ship.type_id);
    if (eligible === undefined) {
      const hull = getShipByTypeId(ship.type_id);
      eligible = hull !== undefined && classifyHullActivities(hull).some((tag) => tag.activity === activity);
      verdicts.set(ship.type_id, eligible);
    }
    return eligible;
  });
}

/**
 * The ship to select after the snapshot or activity changed. Before the first
 * snapshot the current choice (a draft's ship) is kept, not dropped.
 */
export function reconcileShip(
  selected: number | undefined,
  eligible: readonly OwnedShip[] | undefined,
): number | undefined {
  if (eligible === undefined) return selected;
  if (selected !== undefined && eligible.some((ship) => ship.item_id === selected)) return selected;
  return eligible[0]?.item_id;
}

/** Whether the draft's brief belongs to the current activity and ship. */
export function draftMatches(draft: OperationDraft | undefined, activity: ActivityCode, shipItemId: number | undefined): boolean {
  return draft !== undefined && draft.activity === activity && draft.shipItemId === shipItemId;
}

/**
 * Where travel is planned from: the draft's ship location when that ship is
 * selected (none when COMMAND did not know it), else the saved home.
 */
export function planningOrigin(
  draft: OperationDraft | undefined,
  shipItemId: number | undefined,
  home: RouteHome | undefined,
): string | undefined {
  if (draft && shipItemId !== undefined && draft.shipItemId === shipItemId) return draft.origin === '' ? undefined : draft.origin;
  return home?.name;
}

export function savedMessage(activity: ActivityCode, destination: string | undefined, hasRoute: boolean): string {
  const where = destination ? ` for ${destination}` : ' — destination undecided';
  const travel = hasRoute
    ? 'Route included.'
    : destination
      ? 'Route unavailable; check your planning origin before travel.'
      : 'Travel can be planned later.';
  return `Saved: ${activity} preparation${where}. ${travel}`;
}

export const NOT_SAVED_YET =
  'Not saved yet: choose an owned ship. If you enter a destination, select a matching system or clear it to decide later.';

const FIRST_LINE = 'Review the route and its security systems.';
export const PREFLIGHT: Readonly<Record<ActivityCode, readonly string[]>> = Object.freeze({
  MINE: [FIRST_LINE, 'Confirm your mining ship, cargo space, and mining equipment in the EVE client.', 'Check current market context before treating an estimated value as a sale price.'],
  PVE: [FIRST_LINE, 'Confirm your ship, ammunition, repairs, and any site restrictions in the EVE client.', 'Treat site and activity context as guidance; confirm the situation when you arrive.'],
  PVP: [FIRST_LINE, 'Confirm your ship, fittings, ammunition, and personal objective in the EVE client.', 'Historical destruction is evidence only; it does not prove a fight or danger is present now.'],
  EXPLORE: [FIRST_LINE, 'Confirm your scanning equipment, bookmarks, and ship readiness in the EVE client.', 'Community and route context can go stale; verify discoveries manually as you travel.'],
  HAUL: [FIRST_LINE, 'Confirm your cargo, ship capacity, and destination in the EVE client.', 'Risk context is not a safety guarantee; decide what cargo value you are comfortable moving.'],
  TRADE: [FIRST_LINE, 'Confirm the item, location, and current market orders in the EVE client.', 'Market information is context, not a guaranteed purchase or sale outcome.'],
});

/** The RISK CONTEXT check's line: the snapshot is only blamed when there is a route to assess. */
export function riskLine(
  risk: { rating: string; shipKills: number; podKills: number } | undefined,
  routeExists: boolean,
  destination: string,
): string {
  if (risk) return `${risk.rating} · ${risk.shipKills} ship / ${risk.podKills} pod kills on the route snapshot · calculated, not a prediction`;
  if (routeExists) return 'UNAVAILABLE · current CCP activity snapshot is not available';
  if (destination.trim() === '') return 'NOT PLANNED · no route to assess until a destination is chosen';
  return 'UNAVAILABLE · no route exists to assess';
}

/** The TRAVEL check's line. */
export function travelLine(jumps: number | undefined, origin: string | undefined, destination: string): string {
  if (jumps !== undefined && origin) return `${countText(jumps, 'jump', 'jumps')} from planning origin (${origin}) · calculated from CCP SDE stargates`;
  if (destination.trim() === '') return 'NOT PLANNED · destination is optional for preparation';
  return origin ? 'UNAVAILABLE · use an exact reachable system name' : 'UNAVAILABLE · save a Home system on MAP first';
}

import { describe, expect, it } from 'vitest';
import type { OwnedShip } from '../../core/esi/characterSync';
import type { OperationDraft } from '../../shell/operationDraft';
import {
  draftMatches,
  eligibleShips,
  initialPlan,
  planningOrigin,
  reconcileShip,
  savedMessage,
  riskLine,
  travelLine,
} from './planRules';

const draft: OperationDraft = {
  characterId: '90000001',
  activity: 'HAUL',
  shipItemId: 22,
  origin: 'Jita',
  destination: 'Dodixie',
  timeWindow: '2 HOURS',
  checklist: ['One.'],
  context: 'Charon at Jita.',
};
const ship = (item_id: number, type_id: number, name: string): OwnedShip => ({
  item_id, type_id, name, quantity: 1, location_id: 30000142, location_type: 'solar_system', location_flag: 'Hangar', is_singleton: true,
});
const ships = [ship(21, 32880, 'Venture'), ship(22, 20185, 'Charon'), ship(23, 605, 'Heron'), ship(24, 34, 'Tritanium'), ship(25, 20185, 'Charon')];

describe('PLAN rules', () => {
  it('starts from the draft, else the last activity, else MINE', () => {
    expect(initialPlan(draft, 'PVP')).toEqual({ activity: 'HAUL', timeWindow: '2 HOURS', destination: 'Dodixie', shipItemId: 22 });
    expect(initialPlan(undefined, 'PVP')).toEqual({ activity: 'PVP', timeWindow: '1 HOUR', destination: '' });
    expect(initialPlan(undefined, undefined).activity).toBe('MINE');
  });

  it.each([
    ['HAUL', [22, 25]],
    ['TRADE', [22, 25]],
    ['MINE', [21]],
    ['EXPLORE', [23]],
    ['PVE', []],
  ] as const)('offers %s hulls only', (activity, ids) => {
    expect(eligibleShips(ships, activity).map((entry) => entry.item_id)).toEqual(ids);
  });

  it('keeps the chosen ship until the first snapshot, then falls back to the first eligible', () => {
    expect(reconcileShip(22, undefined)).toBe(22);
    expect(reconcileShip(22, eligibleShips(ships, 'HAUL'))).toBe(22);
    expect(reconcileShip(22, eligibleShips(ships, 'MINE'))).toBe(21);
    expect(reconcileShip(22, [])).toBeUndefined();
  });

  it('plans from the draft ship and back to the home for another ship', () => {
    const home = { id: 30002659, name: 'Dodixie' };
    expect(planningOrigin(draft, 22, home)).toBe('Jita');
    expect(planningOrigin(draft, 25, home)).toBe('Dodixie');
    expect(planningOrigin(draft, 22, home)).toBe('Jita');
    expect(planningOrigin({ ...draft, origin: '' }, 22, home)).toBeUndefined();
    expect(planningOrigin(undefined, 22, undefined)).toBeUndefined();
    expect(draftMatches(draft, 'HAUL', 22)).toBe(true);
    expect(draftMatches(draft, 'TRADE', 22)).toBe(false);
  });

  it.each([
    ['Dodixie', true, 'Saved: HAUL preparation for Dodixie. Route included.'],
    ['Dodixie', false, 'Saved: HAUL preparation for Dodixie. Route unavailable; check your planning origin before travel.'],
    [undefined, false, 'Saved: HAUL preparation — destination undecided. Travel can be planned later.'],
  ])('says %s / route %s as the saved message', (destination, hasRoute, message) => {
    expect(savedMessage('HAUL', destination, hasRoute)).toBe(message);
  });

  it.each([
    [15, 'Jita', 'Dodixie', '15 jumps from planning origin (Jita) · calculated from CCP SDE stargates'],
    [undefined, 'Jita', 'Dodix', 'UNAVAILABLE · use an exact reachable system name'],
    [undefined, undefined, 'Dodixie', 'UNAVAILABLE · save a Home system on MAP first'],
    [undefined, 'Jita', ' ', 'NOT PLANNED · destination is optional for preparation'],
  ])('gives the travel line for %s jumps from %s to %j', (jumps, origin, destination, line) => {
    expect(travelLine(jumps, origin, destination)).toBe(line);
  });
});

describe('risk context line', () => {
  const risk = { rating: 'HIGH', shipKills: 4, podKills: 1 };
  it.each([
    [risk, true, 'Dodixie', 'HIGH · 4 ship / 1 pod kills on the route snapshot · calculated, not a prediction'],
    [undefined, true, 'Dodixie', 'UNAVAILABLE · current CCP activity snapshot is not available'],
    [undefined, false, 'Dodixie', 'UNAVAILABLE · no route exists to assess'],
    [undefined, false, 'Dodi', 'UNAVAILABLE · no route exists to assess'],
    [undefined, false, '  ', 'NOT PLANNED · no route to assess until a destination is chosen'],
  ] as const)('%j, route %s, destination %j', (score, routeExists, destination, line) => {
    expect(riskLine(score, routeExists, destination)).toBe(line);
  });
});

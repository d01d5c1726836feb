import { describe, expect, it } from 'vitest';
import { jumpCount } from '../../static/route';
import { findSystemByName, type SolarSystem } from '../../static/systems';
import {
  avoidanceNote,
  avoidListNote,
  NO_ROUTE_AROUND_AVOIDED_MESSAGE,
  calculateRoute,
  NO_ROUTE_MESSAGE,
  routeEnds,
  routeSuggestions,
  securitySummary,
  UNKNOWN_SYSTEM_MESSAGE,
} from './routePlanner';

describe('ROUTES planner', () => {
  it('suggests only past one character and not for an exact name', () => {
    expect(routeSuggestions('B')).toEqual([]);
    expect(routeSuggestions('Jita')).toEqual([]);
    expect(routeSuggestions(' jita ')).toEqual([]);
    const bra = routeSuggestions('Bra');
    expect(bra.length).toBeGreaterThan(0);
    expect(bra.length).toBeLessThanOrEqual(8);
    expect(bra.every((system) => system.name.toLowerCase().includes('bra'))).toBe(true);
  });

  it('plans Brapelille → Jita at 18 jumps with no lower-security system', () => {
    const { planned } = calculateRoute('Brapelille', 'jita', true);
    expect(jumpCount(planned!.route)).toBe(18);
    expect(routeEnds(planned!.route)).toBe('Brapelille → Jita');
    expect(securitySummary(planned!.route)).toBe('High-security route found');
    expect(avoidanceNote(planned!.avoidLowSecurity)).toBe('Low-sec and null-sec receive a high route cost.');
  });

  it('counts the one lower-security system of the shortest route', () => {
    const { planned } = calculateRoute('Brapelille', 'Jita', false);
    expect(jumpCount(planned!.route)).toBe(16);
    expect(securitySummary(planned!.route)).toBe('1 lower-security system on this route');
    expect(avoidanceNote(false)).toBe('Shortest gate route selected.');
    expect(securitySummary(calculateRoute('Jita', 'Amamake', false).planned!.route)).toMatch(/^\d+ lower-security systems on this route$/);
  });

  it('gives 0 jumps and one stop from a system to itself', () => {
    expect(calculateRoute('Jita', 'Jita', true).planned!.route.systems.map((system) => system.name)).toEqual(['Jita']);
  });

  it.each([
    ['a partial name', 'Bra', 'Jita', UNKNOWN_SYSTEM_MESSAGE],
    ['an unknown destination', 'Jita', 'Nowhere', UNKNOWN_SYSTEM_MESSAGE],
    ['systems in different parts of the graph', 'Jita', 'Kuharah', NO_ROUTE_MESSAGE],
  ])('explains %s', (_case, from, to, message) => {
    expect(calculateRoute(from, to, true)).toEqual({ planned: null, message });
  });

  it('routes round the avoid list and says which systems it went round', () => {
    const system = (name: string) => findSystemByName(name) as SolarSystem;
    const usual = calculateRoute('Brapelille', 'Jita', true).planned!;
    expect(avoidListNote(usual)).toBeNull();
    const avoided = usual.route.systems[9];
    const { planned } = calculateRoute('Brapelille', 'Jita', true, [avoided, system('Jita')]);
    expect(planned!.route.systems).not.toContain(avoided);
    expect(planned!.route.systems.at(-1)!.name).toBe('Jita');
    // The destination is never avoided, so the note names only the system gone round.
    expect(avoidListNote(planned!)).toBe(`Routed around your avoid list: ${avoided.name}.`);
  });

  it('names only avoided systems the usual route would have passed, not those it never came near', () => {
    const system = (name: string) => findSystemByName(name) as SolarSystem;
    const usual = calculateRoute('Brapelille', 'Jita', true).planned!;
    const avoided = usual.route.systems[9];
    expect(usual.route.systems).not.toContain(system('Rens'));
    const farAway = calculateRoute('Brapelille', 'Jita', true, [system('Rens')]).planned!;
    expect(farAway.route.systems).toEqual(usual.route.systems);
    expect(avoidListNote(farAway)).toBeNull();
    const mixed = calculateRoute('Brapelille', 'Jita', true, [system('Rens'), avoided]).planned!;
    expect(avoidListNote(mixed)).toBe(`Routed around your avoid list: ${avoided.name}.`);
  });

  it('tells a route blocked by the avoid list from one the map does not have', () => {
    // Every neighbour of Jita avoided: no way in or out.
    const jitaNeighbours = ['Perimeter', 'Niyabainen', 'Maurasi', 'Muvolailen', 'Sobaseki', 'Ikuchi', 'New Caldari'];
    const avoided = jitaNeighbours.map((name) => findSystemByName(name)).filter((entry): entry is SolarSystem => !!entry);
    expect(calculateRoute('Amarr', 'Jita', true, avoided)).toEqual({ planned: null, message: NO_ROUTE_AROUND_AVOIDED_MESSAGE });
    expect(calculateRoute('Jita', 'Kuharah', true, avoided)).toEqual({ planned: null, message: NO_ROUTE_MESSAGE });
  });
});

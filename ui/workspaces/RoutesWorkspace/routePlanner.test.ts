import { describe, expect, it } from 'vitest';
import {
  avoidanceNote,
  calculateRoute,
  jumpCount,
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
});

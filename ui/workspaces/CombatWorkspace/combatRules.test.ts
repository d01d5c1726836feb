import { describe, expect, it } from 'vitest';
import { allShips, getShipByTypeId, type ShipHull } from '../../static/ships';
import {
  DED_SITE_RULES,
  gateResult,
  gateText,
  hullReadiness,
  ownedShipPrompt,
  ownershipText,
  readinessText,
  siteRuleById,
} from './combatRules';

const hull = (typeId: number) => getShipByTypeId(typeId) as ShipHull;
const VEXOR = hull(626);
const ABADDON = hull(24692);

describe('gate results', () => {
  it('judges a Cruiser against each DED rating', () => {
    expect(DED_SITE_RULES.map((site) => gateResult(VEXOR, site))).toEqual(['TOO LARGE', 'TOO LARGE', 'ELIGIBLE', 'ELIGIBLE', 'ELIGIBLE']);
    expect(gateText(VEXOR, siteRuleById('ded-3'))).toBe('ELIGIBLE · Cruiser is within the published CRUISER limit.');
    expect(gateText(VEXOR, siteRuleById('ded-2'))).toBe('TOO LARGE · this published 2/10 limit is DESTROYER.');
    expect(gateText(ABADDON, siteRuleById('ded-3'))).toBe('TOO LARGE · this published 3/10 limit is CRUISER.');
    expect(gateResult(ABADDON, siteRuleById('ded-5'))).toBe('ELIGIBLE');
  });

  it('leaves battlecruisers, advanced hulls and haulers UNAVAILABLE at every site', () => {
    const groups = ['Combat Battlecruiser', 'Attack Battlecruiser', 'Assault Frigate', 'Heavy Assault Cruiser', 'Hauler'];
    for (const group of groups) {
      const hulls = allShips().filter((ship) => ship.groupName === group);
      expect(hulls.length).toBeGreaterThan(0);
      for (const ship of hulls) {
        expect(DED_SITE_RULES.map((site) => gateResult(ship, site))).toEqual(Array(5).fill('UNAVAILABLE'));
      }
    }
    expect(gateText(undefined, siteRuleById('ded-1'))).toMatch(/^UNAVAILABLE · ORVELLA only evaluates/);
  });
});

describe('hull readiness', () => {
  it.each([
    ['ready', VEXOR, [{ name: 'Gallente Cruiser', level: 1 }], 'READY · live skill levels meet this hull’s published requirements'],
    ['partial', hull(12042), [{ name: 'Gallente Frigate', level: 4 }], 'PARTIAL · missing Gallente Frigate 5, Assault Frigates 1'],
    ['no skills', VEXOR, undefined, 'UNAVAILABLE · live skills or static hull requirements could not be loaded'],
    ['a hull without requirements', hull(3532), [], 'READY · live skill levels meet this hull’s published requirements'],
  ])('%s', (_case, ship, trained, text) => {
    expect(readinessText(hullReadiness(ship, trained), { skills: false, ships: false })).toBe(text);
  });

  it('says LOADING while a first read runs and UNAVAILABLE only once it failed', () => {
    expect(readinessText(undefined, { skills: true, ships: true })).toBe('LOADING · reading live skills from CCP…');
    expect(readinessText(undefined, { skills: false, ships: true })).toBe('LOADING · reading your owned ships from CCP…');
    expect(readinessText(hullReadiness(VEXOR, []), { skills: true, ships: false })).toMatch(/^PARTIAL/);
    expect(ownershipText(false, undefined, true)).toBe('LOADING · reading your owned ships from CCP…');
    expect(ownershipText(false, undefined, false)).toBe('UNAVAILABLE · choose a verified owned hull');
    expect(gateText(undefined, siteRuleById('ded-3'), true)).toBe('LOADING · reading your owned ships from CCP…');
    expect(ownedShipPrompt(false, true)).toBe('Loading owned ships…');
    expect(ownedShipPrompt(false, false)).toBe('Owned ships unavailable');
  });
});

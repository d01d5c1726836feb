import { describe, expect, it } from 'vitest';
import { allShips, getShipByTypeId, type ShipHull } from '../../static/ships';
import {
  comparisonRows,
  controlStripText,
  fitSummary,
  hullFactLine,
  hullVerdict,
  initialHullTypeId,
  openingSearchText,
  readinessTag,
  savedFitsState,
  searchHulls,
  selectedHullOf,
  toggleCompare,
  verdictLine,
} from './shipRules';

const hull = (typeId: number) => getShipByTypeId(typeId) as ShipHull;
const ABADDON = hull(24692);
const MONITOR = hull(45534);
const ECHELON = hull(3532);
const PILOT = { characterId: '1', characterName: 'Aura Vesper', scopes: ['esi-fittings.read_fittings.v1'] };

describe('compare toggle', () => {
  it.each([
    ['appends to an empty list', [], 626, [626]],
    ['appends a second hull', [17843], 626, [17843, 626]],
    ['removes a compared hull', [17843, 626], 17843, [626]],
    ['drops the oldest when a third arrives', [17843, 626], 24692, [626, 24692]],
    ['empties the default list when its hull is toggled off', [17843], 17843, []],
  ])('%s', (_case, list, typeId, expected) => {
    expect(toggleCompare(list, typeId)).toEqual(expected);
  });
});

describe('hull search and selection', () => {
  it('shows the first 72 of all 423 hulls for an empty search', () => {
    const search = searchHulls(allShips(), '');
    expect(search.matchCount).toBe(423);
    expect(search.shown).toHaveLength(72);
    expect(search.shown[0].name).toBe('Abaddon');
  });

  it('matches name, group and type ID without trimming', () => {
    expect(searchHulls(allShips(), 'vexor').shown.map((s) => s.name)).toEqual(['Guardian-Vexor', 'Vexor', 'Vexor Navy Issue']);
    expect(searchHulls(allShips(), '17843').shown.map((s) => s.name)).toEqual(['Vexor Navy Issue']);
    expect(searchHulls(allShips(), 'Battleship').shown.every((s) => /battleship/i.test(`${s.name} ${s.groupName}`))).toBe(true);
    // "Abaddon Battleship" holds "n b"; a trailing space after the whole text never matches
    expect(searchHulls(allShips(), 'abaddon battleship').matchCount).toBe(1);
    expect(searchHulls(allShips(), '24692 ').matchCount).toBe(0);
  });

  it('selects the handed-over hull, the default without one, and the first hull for a non-hull ID', () => {
    expect(initialHullTypeId(undefined)).toBe(17843);
    expect(initialHullTypeId(24692)).toBe(24692);
    expect(selectedHullOf(allShips(), initialHullTypeId(undefined))?.name).toBe('Vexor Navy Issue');
    expect(selectedHullOf(allShips(), 34)?.name).toBe('Abaddon');
  });
});

describe('hull texts', () => {
  it('writes the fact line with compact cargo or "cargo unavailable"', () => {
    expect(hullFactLine(ABADDON)).toBe('TYPE 24692 · 740 m³ cargo · STATIC DATA');
    expect(hullFactLine(MONITOR)).toBe('TYPE 45534 · cargo unavailable · STATIC DATA');
  });

  it('compares two hulls in list order, with UNAVAILABLE for a missing capacity', () => {
    expect(comparisonRows([ABADDON, MONITOR])).toEqual([
      { label: 'Type ID', values: ['24692', '45534'] },
      { label: 'Cargo capacity', values: ['740 m³', 'UNAVAILABLE'] },
      { label: 'Mass', values: ['103.2M kg', '16M kg'] },
      { label: 'Packaged volume', values: ['470K m³', '100K m³'] },
    ]);
  });

  it('gives a verdict only with requirements and trained skills', () => {
    const trained = [{ name: 'Amarr Battleship', level: 3 }];
    expect(hullVerdict(ABADDON, trained)).toEqual({ ready: true, missing: [] });
    expect(hullVerdict(ABADDON, [])).toEqual({ ready: false, missing: [{ name: 'Amarr Battleship', level: 1 }] });
    expect(hullVerdict(ABADDON, undefined)).toBeUndefined();
    expect(hullVerdict(ECHELON, trained)).toBeUndefined();
  });

  it.each([
    ['ready', ABADDON, [{ name: 'Amarr Battleship', level: 3 }], false, 'READY', 'ship-ready'],
    ['missing', ABADDON, [], false, 'MISSING SKILLS', 'ship-missing'],
    ['skills still loading', ABADDON, undefined, true, 'CHECKING SKILLS', 'ship-checking'],
    ['skills failed', ABADDON, undefined, false, 'REQUIREMENTS UNAVAILABLE', 'ship-missing'],
    ['a hull without requirements, skills loaded', ECHELON, [], false, 'NO REQUIREMENTS', 'ship-ready'],
    ['a hull without requirements, no skills', ECHELON, undefined, false, 'NO REQUIREMENTS', 'ship-ready'],
  ] as const)('tags readiness: %s', (_case, shown, trained, loading, text, className) => {
    const skills = trained === undefined ? undefined : [...trained];
    expect(readinessTag(shown, hullVerdict(shown, skills), loading)).toEqual({ text, className });
  });

  it.each([
    ['missing skills', ABADDON, PILOT, [], 'Amarr Battleship 1'],
    ['no pilot', ABADDON, null, undefined, 'Connect an EVE character in Settings to check readiness against live skills.'],
    ['no skill snapshot', ABADDON, PILOT, undefined, 'Live skill data is temporarily unavailable; no readiness result is being inferred.'],
    ['a hull without requirements', ECHELON, PILOT, [], 'CCP publishes no skill requirement for this hull, so there is nothing to check.'],
  ] as const)('explains the verdict: %s', (_case, shown, pilot, trained, line) => {
    const skills = trained === undefined ? undefined : [...trained];
    expect(verdictLine(shown, hullVerdict(shown, skills), pilot, skills)).toBe(line);
  });

  it('says the skills are being read while the first read runs, not that they are unavailable', () => {
    expect(verdictLine(ABADDON, undefined, PILOT, undefined, true)).toBe('Reading live skills from CCP…');
    expect(controlStripText(PILOT, undefined, undefined, true)).toBe('LOADING LIVE SKILLS FOR AURA VESPER…');
    expect(savedFitsState(PILOT, undefined, 24692, true)).toEqual({ kind: 'loading', text: 'Reading your saved fittings from CCP…' });
    expect(savedFitsState(PILOT, undefined, 24692, false).kind).toBe('unavailable');
  });

  it('states whose skills are checked', () => {
    expect(controlStripText(null, undefined, undefined)).toBe('CONNECT A CHARACTER TO CHECK READINESS');
    expect(controlStripText(PILOT, undefined, undefined)).toBe('LIVE SKILLS UNAVAILABLE · RECONNECT OR RETRY LATER');
    expect(controlStripText(PILOT, [], 'CACHED DATA')).toBe('CHECKING AS AURA VESPER · CACHED DATA');
  });

  it.each([
    ['an outage', new Error('ESI returned 503.'), 'LIVE SKILLS UNAVAILABLE · CCP ESI IS NOT ANSWERING · RETRY LATER'],
    ['a spent error limit', new Error('ESI error limit reached. Requests are paused until CCP resets it.'), 'LIVE SKILLS UNAVAILABLE · CCP ESI IS NOT ANSWERING · RETRY LATER'],
    ['a refused sign-in', 'CCP could not refresh the secure EVE connection. Connect the character again in Settings.', 'LIVE SKILLS UNAVAILABLE · RECONNECT IN SETTINGS'],
  ])('advises what helps after %s', (_label, failure, text) => {
    expect(controlStripText(PILOT, undefined, undefined, false, failure)).toBe(text);
  });
});

describe('opening search', () => {
  it.each([
    [24692, 'Abaddon'],
    [34, ''],
    [0, ''],
    [undefined, ''],
  ])('a hand-off of %s searches "%s"', (handedOver, text) => {
    expect(openingSearchText(handedOver)).toBe(text);
  });
});

describe('saved fits', () => {
  const fit = (fitting_id: number, ship_type_id: number, items = 2) => ({
    fitting_id,
    name: `Fit ${fitting_id}`,
    description: '',
    ship_type_id,
    items: Array.from({ length: items }, () => ({ type_id: 482, flag: 'HiSlot0', quantity: 1 })),
  });
  const snapshot = { fittings: [fit(1, 24692, 9), fit(2, 626), fit(3, 24692)], status: 'LIVE DATA' as const, fetchedAt: '' };

  it.each([
    ['no pilot', null, snapshot, 'no-pilot'],
    ['no scope', { ...PILOT, scopes: [] as string[] }, snapshot, 'no-scope'],
    ['unavailable', PILOT, undefined, 'unavailable'],
    ['none for the hull', PILOT, { ...snapshot, fittings: [fit(2, 626)] }, 'none-for-hull'],
    ['fits', PILOT, snapshot, 'fits'],
  ])('%s', (_case, pilot, fittings, kind) => {
    expect(savedFitsState(pilot, fittings, 24692).kind).toBe(kind);
  });

  it('lists the hull fits in ESI order and counts item entries', () => {
    const state = savedFitsState(PILOT, snapshot, 24692);
    expect(state.kind === 'fits' && state.fits.map((f) => f.fitting_id)).toEqual([1, 3]);
    expect(fitSummary(fit(1, 24692, 9), 'LIVE DATA')).toBe('9 item types · LIVE DATA');
  });
});

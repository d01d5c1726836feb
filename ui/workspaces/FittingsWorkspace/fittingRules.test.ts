import { assetTableFromRows } from '../../core/esi/assetTable';
import { beforeAll, describe, expect, it } from 'vitest';
import { matchCatalogRows } from '../../shell/catalogSearch';
import { loadModuleCatalog, type ModuleRecord } from '../../static/sdeFittings';
import {
  moduleFactLine,
  openingSelection,
  ownedQuantity,
  ownershipTexts,
  requirementRows,
  searchModules,
  verdictBlock,
} from './fittingRules';

let catalog: readonly ModuleRecord[];
const row = (typeId: number) => catalog.find((entry) => entry.typeId === typeId) as ModuleRecord;
beforeAll(async () => {
  catalog = await loadModuleCatalog();
});

const PILOT = { characterId: '1', characterName: 'Aura Vesper', scopes: [] };

describe('module search', () => {
  it('shows the first 80 of every row for an empty text', () => {
    const search = searchModules(catalog, '');
    expect(search.matchCount).toBe(3973);
    expect(search.shown).toHaveLength(80);
    expect(search.shown[0].name).toBe("'Abatis' 100mm Steel Plates");
  });

  it('keeps a trailing space and matches type IDs as well as names', () => {
    expect(matchCatalogRows(catalog, 'warp ').map((m) => m.name)).toContain('Warp Disruptor II');
    expect(searchModules(catalog, 'warp disruptor ii ').shown.map((m) => m.name)).toEqual(['Heavy Warp Disruptor II', 'Warp Disruptor II']);
    const byDigits = searchModules(catalog, '3244').shown;
    expect(byDigits.map((m) => m.typeId)).toContain(3244);
    expect(byDigits.every((m) => `${m.name} ${m.groupName} ${m.typeId}`.includes('3244'))).toBe(true);
    expect(byDigits.length).toBeGreaterThan(1);
  });

  it('keeps catalogue order for a handed-over name and always shows the selected row', () => {
    const opening = openingSelection(catalog, 2048);
    expect(opening).toEqual({ typeId: 2048, searchText: 'Damage Control II' });
    const shown = searchModules(catalog, opening.searchText).shown.map((m) => m.name);
    expect(shown.slice(0, 2)).toEqual(['Assault Damage Control II', 'Damage Control II']);
    // For every name: fewer than 80 earlier rows contain it, so its own card is always drawn.
    const texts = catalog.map((m) => `${m.name} ${m.groupName} ${m.typeId}`.toLowerCase());
    const outOfView = catalog.filter((entry, index) => {
      const name = entry.name.toLowerCase();
      let before = 0;
      for (let j = 0; j < index && before < 80; j += 1) if (texts[j].includes(name)) before += 1;
      return before >= 80;
    });
    expect(outOfView).toEqual([]);
  }, 30_000);

  it('opens on the first row when the hand-off is not in the catalogue, and says so', () => {
    expect(openingSelection(catalog, 262)).toEqual({
      typeId: 23783,
      searchText: '',
      notice: 'Type #262 is not in the fitting reference: it lists modules and rigs only, not charges, drones, subsystems or cargo.',
    });
    expect(openingSelection(catalog, undefined)).toEqual({ typeId: 23783, searchText: '' });
    expect(openingSelection([], 2048)).toMatchObject({ typeId: undefined, searchText: '' });
  });

  it('counts requirements on the card', () => {
    expect(moduleFactLine(row(3244))).toBe('TYPE 3244 · 1 skill requirement');
    expect(moduleFactLine(row(37304))).toBe('TYPE 37304 · 4 skill requirements');
    expect(moduleFactLine(row(31790))).toBe('TYPE 31790 · No explicit skill requirement');
  });
});

describe('ownership', () => {
  it('adds hangar, container, fitted and split stacks, and only numeric quantities', () => {
    const assets = [
      { type_id: 482, quantity: 3, location_flag: 'Hangar' },
      { type_id: 482, quantity: 2, location_flag: 'Hangar' },
      { type_id: 482, quantity: 1, location_flag: 'Unlocked' },
      { type_id: 482, quantity: 1, location_flag: 'HiSlot0' },
      { type_id: 482, quantity: '5', location_flag: 'Hangar' },
      { type_id: '482', quantity: 4 },
      { type_id: 483, quantity: 9 },
      null,
    ];
    const table = assetTableFromRows(assets);
    expect(ownedQuantity(table, 482)).toBe(7);
    expect(ownedQuantity(table, 3244)).toBe(0);
  });

  it.each([
    [undefined, undefined, 'UNAVAILABLE', 'Authorized asset data required'],
    [0, 'LIVE DATA', 'NONE FOUND', 'LIVE DATA'],
    [12500, 'CACHED DATA', '12,500 OWNED', 'CACHED DATA'],
  ])('owned %s reads %s', (owned, status, value, note) => {
    expect(ownershipTexts(owned, status)).toEqual({ value, note });
  });
});

describe('requirements and verdict', () => {
  const warp = () => row(3244); // Propulsion Jamming 2
  const damage = () => row(37304); // four requirements

  it.each([
    ['no pilot', null, undefined, ['LEVEL 2', 'requirement-unchecked'], 'CONNECT A CHARACTER', 'Connect in Settings to compare against live skills.'],
    ['no skill snapshot', PILOT, undefined, ['LEVEL 2', 'requirement-unchecked'], 'LIVE SKILLS UNAVAILABLE', 'Live skill data is temporarily unavailable; no readiness result is being inferred.'],
    ['met', PILOT, [{ name: 'Propulsion Jamming', level: 3 }], ['YOU: 3 / NEED: 2', 'requirement-met'], 'READY TO USE', 'Aura Vesper meets every published requirement.'],
    ['untrained', PILOT, [], ['YOU: 0 / NEED: 2', 'requirement-missing'], 'MISSING SKILLS', '1 requirement still missing.'],
  ] as const)('%s', (_case, pilot, trained, [text, className], headline, line) => {
    const skills = trained === undefined ? undefined : [...trained];
    expect(requirementRows(warp(), pilot, skills)).toEqual([{ name: 'Propulsion Jamming', text, className }]);
    expect(verdictBlock(warp(), pilot, skills)).toEqual({
      headline,
      line,
      ready: headline === 'READY TO USE',
      ...(headline === 'MISSING SKILLS' ? { missing: true } : {}),
    });
  });

  it('counts several missing requirements and needs no check without requirements', () => {
    expect(verdictBlock(damage(), PILOT, [{ name: 'Gunnery', level: 5 }]).line).toBe('3 requirements still missing.');
    expect(verdictBlock(row(31790), PILOT, undefined)).toEqual({
      headline: 'NO SKILL CHECK NEEDED',
      line: 'CCP publishes no explicit skill requirement for this item.',
      ready: false,
    });
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addPilot,
  getActivePilot,
  listPilots,
  PILOT_CHANGE_EVENT,
  PILOT_STORE_KEY,
  readPilotStore,
  removePilot,
  setActivePilot,
  type PilotConnection,
} from './pilotStore';
import { getPilotAccess, notePilotAccess, resetPilotAccessMemory } from './pilotAccess';

const pilot = (characterId: string, characterName = `Pilot ${characterId}`, scopes = ['esi-skills.read_skills.v1']): PilotConnection => ({
  characterId,
  characterName,
  scopes,
});

function store(activeCharacterId: string, ...characters: PilotConnection[]) {
  localStorage.setItem(PILOT_STORE_KEY, JSON.stringify({ activeCharacterId, characters }));
}

const ids = () => listPilots().map((listed) => listed.characterId);

describe('pilot connection store', () => {
  let events: number;
  const count = () => {
    events += 1;
  };

  beforeEach(() => {
    localStorage.clear();
    events = 0;
    window.addEventListener(PILOT_CHANGE_EVENT, count);
  });
  afterEach(() => window.removeEventListener(PILOT_CHANGE_EVENT, count));

  it('appends a new pilot after the listed ones and makes it active', () => {
    store('90000002', pilot('90000002'));
    addPilot(pilot('90000001'));
    expect(ids()).toEqual(['90000002', '90000001']);
    expect(getActivePilot()?.characterId).toBe('90000001');
    expect(events).toBe(1);
  });

  it('moves a re-connected pilot to the end with its new name and scopes', () => {
    store('90000001', pilot('90000002', 'Old Name'), pilot('90000001'));
    addPilot(pilot('90000002', 'New Name', ['esi-assets.read_assets.v1']));
    expect(ids()).toEqual(['90000001', '90000002']);
    expect(getActivePilot()).toEqual(pilot('90000002', 'New Name', ['esi-assets.read_assets.v1']));
  });

  it('makes the first remaining pilot active after a removal', () => {
    store('3', pilot('1'), pilot('2'), pilot('3'));
    removePilot('2');
    expect(ids()).toEqual(['1', '3']);
    expect(getActivePilot()?.characterId).toBe('1');
    expect(events).toBe(1);
  });

  it('deletes the key when the last pilot leaves and still announces it', () => {
    store('1', pilot('1'));
    removePilot('1');
    expect(localStorage.getItem(PILOT_STORE_KEY)).toBeNull();
    expect(getActivePilot()).toBeUndefined();
    expect(listPilots()).toEqual([]);
    expect(events).toBe(1);
  });

  it('ignores removal without a store and activation of an unlisted pilot', () => {
    removePilot('1');
    expect(events).toBe(0);
    store('1', pilot('1'));
    const before = localStorage.getItem(PILOT_STORE_KEY);
    setActivePilot('2');
    expect(localStorage.getItem(PILOT_STORE_KEY)).toBe(before);
    expect(events).toBe(0);
    setActivePilot('1');
    expect(events).toBe(1);
  });

  it('switches the active pilot and keeps the list', () => {
    store('1', pilot('1'), pilot('2'));
    setActivePilot('2');
    expect(readPilotStore()).toEqual({ activeCharacterId: '2', characters: [pilot('1'), pilot('2')] });
  });

  it('reads the older single-pilot form as one active pilot and rewrites it on the next change', () => {
    localStorage.setItem(PILOT_STORE_KEY, JSON.stringify(pilot('90000001', 'Legacy')));
    expect(getActivePilot()).toEqual(pilot('90000001', 'Legacy'));
    addPilot(pilot('90000002'));
    expect(JSON.parse(localStorage.getItem(PILOT_STORE_KEY) as string)).toEqual({
      activeCharacterId: '90000002',
      characters: [pilot('90000001', 'Legacy'), pilot('90000002')],
    });
  });

  it.each([
    ['not JSON', '{pilots'],
    ['null', 'null'],
    ['a string', '"90000001"'],
    ['a number', '90000001'],
    ['a list that is not a list', '{"activeCharacterId":"1","characters":"1"}'],
    ['a legacy pilot without an ID', '{"characterName":"Nobody"}'],
  ])('treats a stored value that is %s as no pilot', (_label, text) => {
    localStorage.setItem(PILOT_STORE_KEY, text);
    expect(listPilots()).toEqual([]);
    expect(getActivePilot()).toBeUndefined();
  });

  it('drops stored entries without a decimal ID and repairs broken fields', () => {
    localStorage.setItem(
      PILOT_STORE_KEY,
      JSON.stringify({
        activeCharacterId: '7',
        characters: [{ characterId: '1:skills' }, 'junk', { characterId: '7', characterName: 5, scopes: ['a', 3] }],
      }),
    );
    expect(listPilots()).toEqual([{ characterId: '7', characterName: '', scopes: ['a'] }]);
    expect(getActivePilot()?.characterId).toBe('7');
  });

  it('lets a failed write reach the caller', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      expect(() => addPilot(pilot('1'))).toThrow('full');
      expect(events).toBe(0);
    } finally {
      setItem.mockRestore();
    }
  });

  it('starts a re-connected or removed pilot without the access state of its earlier connection', () => {
    addPilot(pilot('1'));
    addPilot(pilot('2'));
    notePilotAccess('1', 'lapsed');
    notePilotAccess('2', 'lapsed');
    addPilot(pilot('1'));
    removePilot('2');
    expect(getPilotAccess('1')).toBeUndefined();
    expect(getPilotAccess('2')).toBeUndefined();
  });

  it('keeps an access state for the run when the store refuses to write it', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      notePilotAccess('1', 'lapsed');
      expect(getPilotAccess('1')).toBe('lapsed');
    } finally {
      setItem.mockRestore();
      resetPilotAccessMemory();
    }
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  boardEntries,
  CORP_HUB_BACKUP_PREFIX,
  CORP_HUB_KEY,
  emptyCorpHub,
  onboardingText,
  readCorpHub,
  saveCorpHub,
  withChangedEntry,
  withNewEntry,
} from './corpHub';

const NOW = Date.UTC(2026, 11, 15, 18, 0, 0);
const backupKey = `${CORP_HUB_BACKUP_PREFIX}${new Date(NOW).toISOString()}`;
const stored = () => JSON.parse(localStorage.getItem(CORP_HUB_KEY) as string) as Record<string, unknown>;
const op = (id: string, title = id) => ({ id, title, activity: 'PVP', startsAt: '', doctrine: '', staging: '', attendance: 'MAYBE' });

beforeEach(() => localStorage.clear());

describe('reading the corp hub', () => {
  it('gives the empty record for a missing key and saves without a backup', () => {
    const read = readCorpHub();
    expect(read.hub).toEqual(emptyCorpHub());
    saveCorpHub(read, withNewEntry(read.hub, 'operations', op('a')), () => NOW);
    expect(stored()).toEqual({ ...emptyCorpHub(), operations: [op('a')] });
    expect(Object.keys(localStorage)).toEqual([CORP_HUB_KEY]);
  });

  it('keeps text that is not JSON under a backup key before the first save over it', () => {
    localStorage.setItem(CORP_HUB_KEY, '{"operations": [');
    const read = readCorpHub();
    expect(read.hub).toEqual(emptyCorpHub());
    expect(localStorage.getItem(CORP_HUB_KEY)).toBe('{"operations": [');
    const saved = saveCorpHub(read, withNewEntry(read.hub, 'projects', { id: 'p' }), () => NOW);
    expect(localStorage.getItem(backupKey)).toBe('{"operations": [');
    expect(stored().projects).toEqual([{ id: 'p' }]);
    expect(saved.replacedText).toBeUndefined();
  });

  it('shows a non-list list as empty, keeps the others and backs the record up before replacing it', () => {
    const text = JSON.stringify({ operations: { broken: true }, doctrines: [{ id: 'd', name: 'Kiting' }] });
    localStorage.setItem(CORP_HUB_KEY, text);
    const read = readCorpHub();
    expect(read.hub.operations).toEqual([]);
    expect(read.hub.doctrines).toEqual([{ id: 'd', name: 'Kiting' }]);
    saveCorpHub(read, withNewEntry(read.hub, 'operations', op('a')), () => NOW);
    expect(localStorage.getItem(backupKey)).toBe(text);
    expect(stored()).toMatchObject({ operations: [op('a')], doctrines: [{ id: 'd', name: 'Kiting' }] });
  });

  it('overlays stored onboarding on the defaults and writes unknown fields and entries back as read', () => {
    const record = {
      version: 3,
      operations: [op('new'), 'not an entry', op('old')],
      onboarding: { welcome: 'Mine with us', discord: 'https://discord.example/x', voice: 7 },
    };
    localStorage.setItem(CORP_HUB_KEY, JSON.stringify(record));
    const read = readCorpHub();
    expect(read.replacedText).toBeUndefined();
    expect(onboardingText(read.hub, 'welcome')).toBe('Mine with us');
    expect(onboardingText(read.hub, 'staging')).toBe('');
    expect(onboardingText(read.hub, 'voice')).toBe('');

    const changed = withChangedEntry(read.hub, 'operations', 'old', { attendance: 'GOING' });
    saveCorpHub(read, { ...changed, onboarding: { ...changed.onboarding, staging: ' Jita ' } }, () => NOW);
    expect(stored()).toEqual({
      version: 3,
      operations: [op('new'), 'not an entry', { ...op('old'), attendance: 'GOING' }],
      doctrines: [],
      projects: [],
      logistics: [],
      onboarding: { welcome: 'Mine with us', staging: ' Jita ', voice: 7, discord: 'https://discord.example/x' },
    });
    expect(Object.keys(localStorage)).toEqual([CORP_HUB_KEY]);
  });

  it('throws on a refused write and leaves the stored record as it was', () => {
    localStorage.setItem(CORP_HUB_KEY, JSON.stringify({ operations: [op('a')] }));
    const read = readCorpHub();
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => saveCorpHub(read, withNewEntry(read.hub, 'operations', op('b')))).toThrow();
    setItem.mockRestore();
    expect(stored()).toEqual({ operations: [op('a')] });
  });
});

it('shows the first five readable entries of a board; the rest stay stored', () => {
  const entries = ['junk', ...Array.from({ length: 7 }, (_, index) => op(`o${index}`))];
  const readOp = (value: unknown) => (typeof value === 'object' && value !== null ? (value as { id: string }).id : undefined);
  expect(boardEntries(entries, readOp)).toEqual(['o0', 'o1', 'o2', 'o3', 'o4']);
});

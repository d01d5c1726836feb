// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadTrainingSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { loadSavedFittings, type SavedFitting, type SavedFittingsSnapshot } from '../../core/esi/savedFittings';
import { addPilot, setActivePilot } from '../../core/session/pilotStore';
import { FITTING_LOOKUP_KEY } from '../../static/fittingLookup';
import { SAVED_FITTING_LOOKUP_KEY } from '../../static/savedFittingLookup';
import { loadCharacterIdentity, type CharacterIdentity } from '../../core/esi/characterIdentity';
import { CORP_HUB_KEY } from './corpHub';
import { FITTINGS_SCOPE, loadCorporationRoles, readRoleNames, ROLES_SCOPE } from './corporationRoles';
import { CorporationWorkspace } from './index';

vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: vi.fn() }));
vi.mock('../../core/esi/savedFittings', () => ({ loadSavedFittings: vi.fn() }));
vi.mock('../../core/esi/characterIdentity', () => ({ loadCharacterIdentity: vi.fn() }));
vi.mock('./corporationRoles', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./corporationRoles')>()),
  loadCorporationRoles: vi.fn(),
}));

const pilotWith = (scopes: string[]) => ({ characterId: '90000001', characterName: 'Aura Vesper', scopes });
const BOTH = [FITTINGS_SCOPE, ROLES_SCOPE];

const identity: CharacterIdentity = {
  characterId: '90000001',
  characterName: 'Aura Vesper',
  corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI' },
  portraitUrl: '',
  status: 'LIVE DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
};
const fit = (fitting_id: number, name: string, ship_type_id: number, items: [number, string, number][], description = ''): SavedFitting => ({
  fitting_id,
  name,
  description,
  ship_type_id,
  items: items.map(([type_id, flag, quantity]) => ({ type_id, flag, quantity })),
});
const abaddon = fit(51003, 'Abaddon armor', 24692, [
  [3057, 'HiSlot0', 1],
  [3057, 'HiSlot1', 1],
  [2048, 'LoSlot0', 1],
  [2185, 'DroneBay', 5],
  [262, 'Cargo', 8],
], 'Incursion-ish armor brick.');
const vexor = fit(51010, 'Vexor starter', 626, [[2048, 'LoSlot0', 1]]);
const unnamed = fit(51011, 'Odd kit', 626, [[2048, 'LoSlot0', 1], [999_999_999, 'Cargo', 1]]);
const fillers = Array.from({ length: 7 }, (_, i) => fit(51100 + i, `Filler ${i + 1}`, 626, []));
const snapshot = (fittings: SavedFitting[]): SavedFittingsSnapshot => ({
  fittings,
  status: 'LIVE DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
});
const training: TrainingSnapshot = {
  skills: { skills: [{ skill_id: 3300, active_skill_level: 4 }], total_sp: 1 },
  queue: [],
  status: 'CACHED DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
  attributes: {
    attributes: { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 },
    status: 'CACHED DATA',
    fetchedAt: '2026-12-14T10:00:00.000Z',
  },
};

const writeText = vi.fn<(text: string) => Promise<void>>();
Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });

beforeEach(() => {
  localStorage.clear();
  vi.mocked(loadCharacterIdentity).mockReset().mockResolvedValue(identity);
  vi.mocked(loadSavedFittings).mockReset().mockResolvedValue(snapshot([abaddon, vexor, unnamed]));
  vi.mocked(loadTrainingSnapshot).mockReset().mockResolvedValue(training);
  vi.mocked(loadCorporationRoles).mockReset().mockResolvedValue({
    roles: ['Factory_Manager'],
    status: 'LIVE DATA',
    fetchedAt: '2026-12-14T10:00:00.000Z',
  });
  writeText.mockReset().mockResolvedValue(undefined);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)));

async function openCorporation(scopes: string[] | null = BOTH, onOpenFittings = vi.fn()) {
  if (scopes) {
    addPilot(pilotWith(scopes));
    setActivePilot('90000001');
  }
  render(<CorporationWorkspace onOpenFittings={onOpenFittings} />);
  await settle();
  return onOpenFittings;
}

const inspector = () => within(screen.getByRole('region', { name: 'Saved fit inspector' }));
const viewFit = (name: string) => fireEvent.click(screen.getByRole('button', { name: `VIEW FIT ${name}` }));
async function inspect(name: string) {
  viewFit(name);
  // Names, skills and catalogue load on first selection.
  await vi.waitFor(() => expect(inspector().queryByText('Resolving CCP static names…')).toBeNull(), { timeout: 10_000 });
  await vi.waitFor(() => expect(document.querySelector('.saved-fit-readiness[aria-busy="true"]')).toBeNull(), { timeout: 10_000 });
}

describe('CorporationWorkspace', () => {
  it('without a pilot invents nothing and loads nothing', async () => {
    await openCorporation(null);
    expect(screen.getByText('Connect an EVE character to anchor a local corp workspace to real identity data.')).toBeTruthy();
    expect(screen.getByText('No connected character')).toBeTruthy();
    expect(loadCharacterIdentity).not.toHaveBeenCalled();
  });

  it.each([
    [BOTH, 'Read-only CCP saved-fitting and personal-role permissions are authorized.', true, true],
    [[FITTINGS_SCOPE], 'CCP saved-fitting permission is authorized.', true, false],
    [[ROLES_SCOPE], 'CCP personal-role permission is authorized.', false, true],
    [[], 'Reconnect this character in Settings once to authorize', false, false],
  ])('shows the permission note and only the sections the scopes allow (%j)', async (scopes, sentence, fits, roles) => {
    await openCorporation(scopes);
    expect(screen.getByRole('region', { name: 'Permissions' }).textContent).toContain(sentence);
    expect(screen.queryByRole('heading', { name: 'Saved EVE fittings' }) !== null).toBe(fits);
    expect(screen.queryByRole('heading', { name: 'My corporation access' }) !== null).toBe(roles);
    expect(vi.mocked(loadSavedFittings).mock.calls.length > 0).toBe(fits);
    expect(vi.mocked(loadCorporationRoles).mock.calls.length > 0).toBe(roles);
    // The boards are there whatever ESI does.
    expect(screen.getByRole('heading', { name: 'Operation board' })).toBeTruthy();
  });

  it('names the corporation in the header, or says the identity is unavailable', async () => {
    await openCorporation();
    expect(screen.getByText('Vesper Deep Industries [VDI] · Aura Vesper')).toBeTruthy();
    cleanup();
    vi.mocked(loadCharacterIdentity).mockRejectedValue(new Error('down'));
    await openCorporation();
    expect(screen.getByText('Identity unavailable · Aura Vesper')).toBeTruthy();
  });

  it('shows the boards before ESI answers', async () => {
    const never = new Promise<never>(() => undefined);
    vi.mocked(loadCharacterIdentity).mockReturnValue(never);
    vi.mocked(loadSavedFittings).mockReturnValue(never);
    vi.mocked(loadCorporationRoles).mockReturnValue(never);
    await openCorporation();
    expect(screen.getByRole('heading', { name: 'Hauling requests' })).toBeTruthy();
    expect(screen.getByText(/^CCP saved-fitting data is currently unavailable\./)).toBeTruthy();
    expect(screen.getByText(/^CCP role data is currently unavailable\./)).toBeTruthy();
  });

  it('lists the first 8 fits and inspects one: readiness, item rows, VIEW ITEM', async () => {
    vi.mocked(loadSavedFittings).mockResolvedValue(snapshot([abaddon, ...fillers, vexor]));
    const onOpenFittings = await openCorporation();
    expect(document.querySelectorAll('.corp-fit-row')).toHaveLength(8);
    expect(screen.getByText('Abaddon · 5 item types · Incursion-ish armor brick.')).toBeTruthy();
    await inspect('Abaddon armor');
    expect(document.querySelector('.corp-fit-row.selected strong')?.textContent).toBe('Abaddon armor');
    expect(inspector().getByRole('heading', { name: 'Abaddon armor' })).toBeTruthy();
    expect(inspector().getByAltText('Abaddon render')).toBeTruthy();
    expect(inspector().getByText('MODULES & RIGS / 5 ITEM TYPES')).toBeTruthy();
    expect(inspector().getAllByText('LoSlot0 · type #2048')).toHaveLength(1);

    const readiness = document.querySelector('.saved-fit-readiness')!;
    expect(readiness.classList.contains('missing')).toBe(true);
    expect(readiness.textContent).toContain('READINESS / CACHED DATA');
    expect(readiness.querySelector('.saved-fit-missing')?.textContent).toContain('Large Energy Turret 5 · Gunnery 5 ·');
    // The whole fit's training, prerequisites first: Gunnery V before the large turrets.
    expect(readiness.querySelector('.training-time-total')?.textContent).toMatch(
      /^TIME TO TRAIN \d+d \d+h at Omega training speed · CALCULATED from CCP ESI attributes \(CACHED DATA\)$/,
    );
    const steps = [...readiness.querySelectorAll('.training-time-steps li')].map((li) => li.textContent ?? '');
    const at = (name: string) => steps.findIndex((step) => step.startsWith(`${name} `));
    expect(at('Gunnery')).toBeGreaterThanOrEqual(0);
    expect(at('Gunnery')).toBeLessThan(at('Large Energy Turret'));
    expect(readiness.textContent).toContain('2 fitted item types could not be classified as a module or rig');

    // Drones and charges are not in the fitting reference: no VIEW ITEM for them.
    const viewButtons = inspector().getAllByRole('button', { name: /^VIEW ITEM / });
    expect(viewButtons).toHaveLength(3);
    expect(inspector().getAllByText('NOT IN FITTING REFERENCE')).toHaveLength(2);
    fireEvent.click(viewButtons[2]);
    expect(localStorage.getItem(FITTING_LOOKUP_KEY)).toBe('2048');
    expect(onOpenFittings).toHaveBeenCalledOnce();
  });

  it('copies the fit text built before the click, and says so only once the clipboard took it', async () => {
    await openCorporation();
    await inspect('Vexor starter');
    let finish!: () => void;
    writeText.mockReturnValue(new Promise<void>((resolve) => (finish = resolve)));
    fireEvent.click(inspector().getByRole('button', { name: 'COPY EVE FIT TEXT' }));
    expect(writeText).toHaveBeenCalledWith('[Vexor, Vexor starter]\nDamage Control II');
    expect(inspector().queryByText(/copied/)).toBeNull();
    await act(async () => finish());
    expect(inspector().getByText('EVE fitting text copied. Paste it into the EVE fitting window to import or verify it.')).toBeTruthy();

    // Another fit: the message belongs to the copy that was made, so it goes.
    await inspect('Odd kit');
    expect(inspector().queryByText(/copied/)).toBeNull();
    fireEvent.click(inspector().getByRole('button', { name: 'COPY EVE FIT TEXT' }));
    expect(writeText).toHaveBeenCalledTimes(1);
    expect(inspector().getByText('Copy unavailable: CCP static names are still unresolved for one or more fitting items.')).toBeTruthy();
    expect(inspector().getByText('Type #999999999')).toBeTruthy();

    writeText.mockRejectedValue(new DOMException('refused', 'NotAllowedError'));
    await inspect('Vexor starter');
    fireEvent.click(inspector().getByRole('button', { name: 'COPY EVE FIT TEXT' }));
    await settle();
    expect(inspector().getByText('ORVELLA could not write to the clipboard. Try the button again after focusing this window.')).toBeTruthy();
  });

  it('selects a handed-off fit beyond the first 8, and consumes one for a vanished fit', async () => {
    vi.mocked(loadSavedFittings).mockResolvedValue(snapshot([...fillers, abaddon, vexor]));
    localStorage.setItem(SAVED_FITTING_LOOKUP_KEY, '51010');
    await openCorporation();
    expect(inspector().getByRole('heading', { name: 'Vexor starter' })).toBeTruthy();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBeNull();
    cleanup();

    localStorage.setItem(SAVED_FITTING_LOOKUP_KEY, '59999');
    await openCorporation();
    expect(screen.queryByRole('region', { name: 'Saved fit inspector' })).toBeNull();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBeNull();
  });

  it('takes the hand-off at the first good read after a failed one, and keeps the selection on later reads', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    vi.mocked(loadSavedFittings).mockRejectedValueOnce(new Error('down'));
    localStorage.setItem(SAVED_FITTING_LOOKUP_KEY, '51003');
    await openCorporation();
    expect(screen.getByText(/^CCP saved-fitting data is currently unavailable\./)).toBeTruthy();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBe('51003');

    await act(async () => vi.advanceTimersByTime(300_000));
    await settle();
    expect(inspector().getByRole('heading', { name: 'Abaddon armor' })).toBeTruthy();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBeNull();

    viewFit('Vexor starter');
    localStorage.setItem(SAVED_FITTING_LOOKUP_KEY, '51003');
    await act(async () => vi.advanceTimersByTime(300_000));
    await settle();
    expect(loadSavedFittings).toHaveBeenCalledTimes(3);
    expect(inspector().getByRole('heading', { name: 'Vexor starter' })).toBeTruthy();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBe('51003');
  });

  it('says readiness is unavailable when skills fail, and checks again on the next tick', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    vi.mocked(loadTrainingSnapshot).mockRejectedValueOnce(new Error('down'));
    await openCorporation();
    viewFit('Vexor starter');
    await vi.waitFor(() => expect(screen.getByText(/^Readiness is unavailable: live skills could not be loaded\./)).toBeTruthy());
    await act(async () => vi.advanceTimersByTime(300_000));
    await vi.waitFor(() => expect(document.querySelector('.saved-fit-readiness.missing')).toBeTruthy());
    expect(screen.getByText('READINESS / CACHED DATA')).toBeTruthy();
    expect(screen.queryByText(/^Readiness is unavailable/)).toBeNull();
  });

  it('shows roles, or the no-roles sentence for an empty general list beside other lists', async () => {
    await openCorporation([ROLES_SCOPE]);
    expect(screen.getByText('Factory Manager').nextSibling?.textContent).toBe('GENERAL');
    expect(screen.getByText(/^Roles reported for Aura Vesper\./)).toBeTruthy();
    cleanup();
    const kade = { roles: [], roles_at_base: [], roles_at_hq: ['Hangar_Take_2'], roles_at_other: [] };
    vi.mocked(loadCorporationRoles).mockResolvedValue({ roles: readRoleNames(kade), status: 'LIVE DATA', fetchedAt: identity.fetchedAt });
    await openCorporation([ROLES_SCOPE]);
    expect(screen.getByText('CCP returned no general corporation roles for this character.')).toBeTruthy();
    expect(screen.queryByText('Hangar Take 2')).toBeNull();
  });
});

describe('CorporationWorkspace local boards', () => {
  const board = (heading: string) => within(screen.getByRole('region', { name: heading }));
  const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
  const stored = () => JSON.parse(localStorage.getItem(CORP_HUB_KEY)!);

  it('shows five operations, keeps the sixth stored, and says "time not set"', async () => {
    await openCorporation([]);
    const create = board('Operation board').getByRole('button', { name: 'CREATE LOCAL OP' }) as HTMLButtonElement;
    type('Operation title', '   ');
    expect(create.disabled).toBe(true);
    expect(board('Operation board').getByRole('alert').textContent).toBe('Enter the operation title: spaces alone cannot be saved.');
    for (let i = 1; i <= 6; i += 1) {
      type('Operation title', ` Op ${i} `);
      if (i === 6) type('Start time', '2026-12-20T19:30');
      fireEvent.click(create);
    }
    expect((screen.getByLabelText('Operation title') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('Start time') as HTMLInputElement).value).toBe('2026-12-20T19:30');
    const titles = [...document.querySelectorAll('.corp-board-operations .corp-board-row strong')].map((node) => node.textContent);
    expect(titles).toEqual(['Op 6', 'Op 5', 'Op 4', 'Op 3', 'Op 2']);
    expect(stored().operations.map((op: { title: string }) => op.title)).toEqual(['Op 6', 'Op 5', 'Op 4', 'Op 3', 'Op 2', 'Op 1']);
    expect(board('Operation board').getAllByText('PVP · time not set')).toHaveLength(4);

    fireEvent.change(board('Operation board').getByLabelText('Attendance for Op 2'), { target: { value: 'GOING' } });
    expect(stored().operations[4].attendance).toBe('GOING');
  });

  it('keeps the form text and shows nothing as saved when the store refuses the write', async () => {
    await openCorporation([]);
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    try {
      type('Project title', 'Capital parts');
      fireEvent.click(board('Project board').getByRole('button', { name: 'CREATE LOCAL PROJECT' }));
      expect(board('Project board').getByRole('alert').textContent).toMatch(/^ORVELLA could not save the corp hub/);
      expect((screen.getByLabelText('Project title') as HTMLInputElement).value).toBe('Capital parts');
      expect(document.querySelectorAll('.corp-board-projects .corp-board-row')).toHaveLength(0);

      fireEvent.change(screen.getByPlaceholderText('Where new members should stage'), { target: { value: 'Dodixie ' } });
      expect((screen.getByPlaceholderText('Where new members should stage') as HTMLTextAreaElement).value).toBe('Dodixie ');
      expect(within(screen.getByRole('region', { name: 'Give a new corpmate a useful first night' })).getByRole('alert')).toBeTruthy();
    } finally {
      setItem.mockRestore();
    }
    fireEvent.change(screen.getByPlaceholderText('Where new members should stage'), { target: { value: 'Dodixie I' } });
    expect(stored().onboarding).toEqual({ welcome: '', staging: 'Dodixie I', voice: '' });
    expect(screen.queryAllByRole('alert')).toHaveLength(1); // the project form's, until its next try
  });

  it('saves a package and copies its fit text as stored', async () => {
    localStorage.setItem(CORP_HUB_KEY, JSON.stringify({ operations: 'broken', futureBoard: [1] }));
    await openCorporation([]);
    type('Doctrine name', 'Armor Abaddon');
    type('Paste an EFT fitting, DNA string, or your local fit reference', '[Abaddon, Doctrine]\nDamage Control I');
    fireEvent.click(board('Local fit library').getByRole('button', { name: 'SAVE LOCAL PACKAGE' }));
    expect(board('Local fit library').getByText('PVP · No notes')).toBeTruthy();
    expect(stored().futureBoard).toEqual([1]);
    const backups = Object.keys(localStorage).filter((key) => key.startsWith(`${CORP_HUB_KEY}.backup.`));
    expect(backups.map((key) => JSON.parse(localStorage.getItem(key)!).operations)).toEqual(['broken']);

    fireEvent.click(board('Local fit library').getByRole('button', { name: 'COPY FIT Armor Abaddon' }));
    expect(writeText).toHaveBeenCalledWith('[Abaddon, Doctrine]\nDamage Control I');
    await settle();
    expect(board('Local fit library').getByText('Fit text copied.')).toBeTruthy();
  });
});

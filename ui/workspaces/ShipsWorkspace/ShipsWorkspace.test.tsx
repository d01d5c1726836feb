// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadTrainingSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { loadSavedFittings, type SavedFittingsSnapshot } from '../../core/esi/savedFittings';
import { addPilot, setActivePilot } from '../../core/session/pilotStore';
import { ESI_CACHE_PREFIX } from '../../core/esi/esiCache';
import { SAVED_FITTING_LOOKUP_KEY } from '../../static/savedFittingLookup';
import { SHIP_LOOKUP_KEY } from '../../static/shipLookup';
import { ShipsWorkspace } from './ShipsWorkspace';

vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: vi.fn() }));
vi.mock('../../core/esi/savedFittings', () => ({ loadSavedFittings: vi.fn() }));

const FITTINGS_SCOPE = 'esi-fittings.read_fittings.v1';
const AURA = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [FITTINGS_SCOPE] };

const training = (skills: [number, number][]): TrainingSnapshot => ({
  skills: { skills: skills.map(([skill_id, active_skill_level]) => ({ skill_id, active_skill_level })) },
  queue: [],
  status: 'LIVE DATA',
  fetchedAt: '2026-12-01T10:00:00.000Z',
});
const fittings: SavedFittingsSnapshot = {
  fittings: [
    {
      fitting_id: 51003,
      name: 'Abaddon armor',
      description: '',
      ship_type_id: 24692,
      items: [
        { type_id: 3057, flag: 'HiSlot0', quantity: 1 },
        { type_id: 3057, flag: 'HiSlot1', quantity: 1 },
        { type_id: 262, flag: 'Cargo', quantity: 8 },
      ],
    },
  ],
  status: 'LIVE DATA',
  fetchedAt: '2026-12-01T10:00:00.000Z',
};

beforeEach(() => {
  localStorage.clear();
  vi.mocked(loadTrainingSnapshot).mockReset().mockResolvedValue(training([[3339, 1], [3332, 1]]));
  vi.mocked(loadSavedFittings).mockReset().mockResolvedValue(fittings);
});
afterEach(cleanup);

const inspector = () => within(screen.getByRole('complementary', { name: 'Selected hull' }));
const search = (text: string) => fireEvent.change(screen.getByLabelText('SEARCH HULL, CLASS, OR TYPE ID'), { target: { value: text } });
const pickCard = (name: string) => {
  const card = screen.getAllByRole('button', { pressed: false }).find((button) => button.querySelector('.hull-card-name')?.textContent === name);
  fireEvent.click(card!);
};

async function openShips(onOpen = vi.fn()) {
  render(<ShipsWorkspace onOpenSavedFittings={onOpen} />);
  await act(async () => undefined);
  return onOpen;
}

describe('ShipsWorkspace', () => {
  it('opens on the Vexor Navy Issue with 72 of 423 hulls and no comparison', async () => {
    await openShips();
    expect(screen.getByRole('heading', { name: '423 matching hulls' })).toBeTruthy();
    expect(document.querySelectorAll('.hull-card')).toHaveLength(72);
    expect(screen.getByText('Showing the first 72; refine the search to narrow the catalog.')).toBeTruthy();
    expect(inspector().getByRole('heading', { level: 2 }).textContent).toBe('Vexor Navy Issue');
    expect(inspector().getByText('CAN A CONNECTED CHARACTER FLY THIS?')).toBeTruthy();
    expect(inspector().getByText('REQUIREMENTS UNAVAILABLE')).toBeTruthy();
    expect(inspector().getByText('Connect an EVE character to inspect its own saved fittings.')).toBeTruthy();
    expect(screen.getByText('CONNECT A CHARACTER TO CHECK READINESS')).toBeTruthy();
    expect(screen.queryByText('Hull comparison')).toBeNull();
    expect(loadTrainingSnapshot).not.toHaveBeenCalled();
  });

  it('selects the first hull for a handed-over ID that is not a hull, and takes it once', async () => {
    localStorage.setItem(SHIP_LOOKUP_KEY, '34');
    await openShips();
    expect(inspector().getByRole('heading', { level: 2 }).textContent).toBe('Abaddon');
    expect(document.querySelector('.hull-card.active .hull-card-name')?.textContent).toBe('Abaddon');
    expect(localStorage.getItem(SHIP_LOOKUP_KEY)).toBeNull();
    expect((screen.getByLabelText('SEARCH HULL, CLASS, OR TYPE ID') as HTMLInputElement).value).toBe('');
  });

  it('lists every hull for a search of blanks alone', async () => {
    await openShips();
    search('   ');
    expect(screen.getByRole('heading', { name: '423 matching hulls' })).toBeTruthy();
  });

  it('shows the Monitor without cargo, in the fact line and the comparison', async () => {
    await openShips();
    search('monitor');
    expect(screen.getByText('Every matching published hull is shown.')).toBeTruthy();
    pickCard('Monitor');
    expect(inspector().getByText('TYPE 45534 · cargo unavailable · STATIC DATA')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'COMPARE Monitor' }));
    const table = within(inspector().getByRole('table'));
    expect(table.getByRole('row', { name: /Cargo capacity/ }).textContent).toBe('Cargo capacity460 m³UNAVAILABLE');
    fireEvent.click(screen.getByRole('button', { name: 'COMPARING Monitor' }));
    expect(screen.queryByText('Hull comparison')).toBeNull();
  });

  it('lists the hull own fits and hands the chosen one to CORPORATION', async () => {
    addPilot(AURA);
    localStorage.setItem(SHIP_LOOKUP_KEY, '24692');
    const onOpen = await openShips();
    expect(screen.getByText('CHECKING AS AURA VESPER · LIVE DATA')).toBeTruthy();
    // The handed-over hull is searched by name, so the grid shows it as the inspector does.
    expect((screen.getByLabelText('SEARCH HULL, CLASS, OR TYPE ID') as HTMLInputElement).value).toBe('Abaddon');
    expect(inspector().getByText('READY')).toBeTruthy();
    expect(document.querySelector('.hull-card.active .ship-ready')?.textContent).toBe('READY');
    fireEvent.click(inspector().getByRole('button', { name: /Abaddon armor/ }));
    expect(inspector().getByText('3 item types · LIVE DATA')).toBeTruthy();
    expect(localStorage.getItem(SAVED_FITTING_LOOKUP_KEY)).toBe('51003');
    expect(onOpen).toHaveBeenCalledTimes(1);

    search('vexor navy');
    pickCard('Vexor Navy Issue');
    expect(inspector().getByText('No saved EVE fitting for this exact hull was returned by CCP.')).toBeTruthy();
    expect(inspector().getByText('Gallente Cruiser 2')).toBeTruthy();
  });

  it('never reads fittings without the scope and falls back on failed reads', async () => {
    addPilot({ ...AURA, scopes: [] });
    vi.mocked(loadTrainingSnapshot).mockRejectedValue(new Error('ESI is unavailable and no saved response exists.'));
    await openShips();
    expect(loadSavedFittings).not.toHaveBeenCalled();
    expect(inspector().getByText("Reconnect in Settings with saved-fitting read permission to inspect this hull's own fits.")).toBeTruthy();
    expect(screen.getByText('LIVE SKILLS UNAVAILABLE · CCP ESI IS NOT ANSWERING · RETRY LATER')).toBeTruthy();
    expect(inspector().getByText('Live skill data is temporarily unavailable; no readiness result is being inferred.')).toBeTruthy();
  });

  it('shows loading lines while the first reads run, and UNAVAILABLE only once they failed', async () => {
    addPilot(AURA);
    let failSkills: (error: Error) => void = () => undefined;
    let failFittings: (error: Error) => void = () => undefined;
    vi.mocked(loadTrainingSnapshot).mockReturnValue(new Promise((_resolve, reject) => (failSkills = reject)));
    vi.mocked(loadSavedFittings).mockReturnValue(new Promise((_resolve, reject) => (failFittings = reject)));
    await openShips();
    expect(screen.getByText('LOADING LIVE SKILLS FOR AURA VESPER…')).toBeTruthy();
    expect(inspector().getByText('CHECKING SKILLS')).toBeTruthy();
    expect(inspector().getByText('Reading your saved fittings from CCP…')).toBeTruthy();
    expect(screen.queryByText(/UNAVAILABLE ·|REQUIREMENTS UNAVAILABLE|currently unavailable/)).toBeNull();

    await act(async () => {
      failSkills(new Error('down'));
      failFittings(new Error('down'));
    });
    expect(screen.getByText('LIVE SKILLS UNAVAILABLE · RECONNECT OR RETRY LATER')).toBeTruthy();
    expect(inspector().getByText('REQUIREMENTS UNAVAILABLE')).toBeTruthy();
    expect(inspector().getByText('Saved fitting data is currently unavailable. ORVELLA will not invent a fit for this hull.')).toBeTruthy();
  });

  it('says so when the fittings read fails', async () => {
    addPilot(AURA);
    vi.mocked(loadSavedFittings).mockRejectedValue(new Error('no'));
    await openShips();
    expect(inspector().getByText('Saved fitting data is currently unavailable. ORVELLA will not invent a fit for this hull.')).toBeTruthy();
  });

  it("times other pilots by their stored skills and attributes, fastest first, without a request", async () => {
    addPilot({ characterId: '90000003', characterName: 'Mira Tessaro', scopes: [] });
    addPilot({ characterId: '90000002', characterName: 'Kade Orlan', scopes: [] });
    addPilot({ characterId: '90000004', characterName: 'Tamsin Rook', scopes: [] });
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    const store = (id: string, dataset: string, data: unknown) =>
      localStorage.setItem(
        `${ESI_CACHE_PREFIX}character:${id}:${dataset}`,
        JSON.stringify({ data, expiresAt: '2020-01-01T00:00:00.000Z', fetchedAt: '2026-12-01T10:00:00.000Z' }),
      );
    // The Vexor Navy Issue needs Gallente Cruiser II: Kade lacks the cruiser's own prerequisites too.
    store('90000002', 'skills', { skills: [{ skill_id: 3332, active_skill_level: 1, skillpoints_in_skill: 1250 }] });
    store('90000002', 'attributes', { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 });
    store('90000004', 'skills', { skills: [{ skill_id: 3332, active_skill_level: 3 }] });
    await openShips();
    const section = document.querySelector('.other-pilots') as HTMLElement;
    const lines = [...section.querySelectorAll('li')].map((li) => li.textContent);
    expect(lines[0]).toMatch(/^Tamsin RookREADYCACHED DATA/);
    expect(lines[1]).toMatch(/^Kade Orlan21h 48mCACHED DATA/);
    expect(lines[2]).toBe('Mira TessaroUNAVAILABLE');
    expect(section.textContent).toContain("Times at Omega training speed, CALCULATED from each pilot's stored skills and attributes.");
    expect(loadTrainingSnapshot).toHaveBeenCalledTimes(1);
    expect(vi.mocked(loadTrainingSnapshot).mock.calls[0][0]).toBe(AURA.characterId);
  });

  it('gives a missing hull the training time, its source and the skills in order; without attributes a sentence', async () => {
    addPilot(AURA);
    const attributes = { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 };
    vi.mocked(loadTrainingSnapshot).mockResolvedValue({
      ...training([[3332, 1]]),
      attributes: { attributes, status: 'CACHED DATA', fetchedAt: '2026-12-01T09:00:00.000Z' },
    });
    await openShips();
    const verdict = inspector().getByText('MISSING SKILLS').parentElement as HTMLElement;
    expect(verdict.querySelector('.training-time-total')?.textContent).toBe(
      'TIME TO TRAIN 21h 48m at Omega training speed · CALCULATED from CCP ESI attributes (CACHED DATA)',
    );
    expect([...verdict.querySelectorAll('.training-time-steps li')].map((li) => li.textContent)).toEqual([
      'Spaceship Command 2 (48m)',
      'Gallente Frigate 3 (8h 54m)',
      'Gallente Destroyer 3 (8h 54m)',
      'Gallente Cruiser 2 (3h 15m)',
    ]);
    cleanup();
    vi.mocked(loadTrainingSnapshot).mockResolvedValue(training([[3332, 1]]));
    await openShips();
    expect(inspector().getByText(/^TIME TO TRAIN/).parentElement?.textContent).toBe(
      "TIME TO TRAIN Training time is unavailable until the pilot's attributes have been read from CCP.",
    );
  });

  it('draws nothing from a read that finishes after closing', async () => {
    addPilot(AURA);
    let finish: (value: TrainingSnapshot) => void = () => undefined;
    vi.mocked(loadTrainingSnapshot).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    const view = render(<ShipsWorkspace onOpenSavedFittings={vi.fn()} />);
    view.unmount();
    await act(async () => finish(training([[3332, 5]])));
    expect(document.body.textContent).toBe('');
  });
});

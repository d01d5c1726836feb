// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadAssetSnapshot, loadTrainingSnapshot, type AssetSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { assetTableFromRows } from '../../core/esi/assetTable';
import { addPilot } from '../../core/session/pilotStore';
import { FITTING_LOOKUP_KEY } from '../../static/fittingLookup';
import { loadModuleCatalog } from '../../static/sdeFittings';
import { FittingsWorkspace } from './FittingsWorkspace';

vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: vi.fn(), loadAssetSnapshot: vi.fn() }));
vi.mock('../../static/sdeFittings', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../static/sdeFittings')>();
  return { ...actual, loadModuleCatalog: vi.fn(actual.loadModuleCatalog) };
});

const AURA = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const training: TrainingSnapshot = {
  skills: { skills: [{ skill_id: 3394, active_skill_level: 4 }] },
  queue: [],
  status: 'LIVE DATA',
  fetchedAt: '2026-12-01T10:00:00.000Z',
};
const row = (type_id: number, quantity: number, location_flag: string) => ({
  item_id: Math.random(), type_id, quantity, location_flag, location_id: 1, location_type: 'station', is_singleton: false,
});
const assets: AssetSnapshot = {
  table: assetTableFromRows([row(2048, 1, 'LoSlot2'), row(2048, 2, 'Hangar'), row(482, 1, 'Hangar')]),
  ownedShips: [],
  status: 'CACHED DATA',
  fetchedAt: '2026-12-01T10:00:00.000Z',
};

beforeEach(() => {
  localStorage.clear();
  vi.mocked(loadTrainingSnapshot).mockReset().mockResolvedValue(training);
  vi.mocked(loadAssetSnapshot).mockReset().mockResolvedValue(assets);
});
afterEach(cleanup);

const inspector = () => within(screen.getByRole('complementary', { name: 'Selected item' }));
const searchBox = () => screen.getByLabelText('SEARCH NAME, GROUP, OR TYPE ID') as HTMLInputElement;

async function openFittings() {
  render(<FittingsWorkspace />);
  await screen.findByText('MODULE & RIG LOOKUP', undefined, { timeout: 5000 });
  await act(async () => undefined); // the list follows the search field one render later
}

describe('FittingsWorkspace', () => {
  it('shows the header alone while loading, then the first row of 80 cards', async () => {
    render(<FittingsWorkspace />);
    expect(screen.getByText('Loading the official module and rig catalog.')).toBeTruthy();
    expect(screen.queryByRole('complementary')).toBeNull();
    await screen.findByText('MODULE & RIG LOOKUP', undefined, { timeout: 5000 });
    expect(document.querySelectorAll('.module-card')).toHaveLength(80);
    expect(screen.getByRole('heading', { name: '3,973 matching items' })).toBeTruthy();
    expect(inspector().getByRole('heading', { level: 2 }).textContent).toBe("'Abatis' 100mm Steel Plates");
    expect(inspector().getByText('LEVEL 1')).toBeTruthy();
    expect(inspector().getByText('CONNECT A CHARACTER')).toBeTruthy();
    expect(inspector().getByText('UNAVAILABLE')).toBeTruthy();
    expect(loadTrainingSnapshot).not.toHaveBeenCalled();
  });

  it('opens on a handed-over module with its name searched and counts what the pilot owns', async () => {
    addPilot(AURA);
    localStorage.setItem(FITTING_LOOKUP_KEY, '2048');
    await openFittings();
    expect(searchBox().value).toBe('Damage Control II');
    expect(document.querySelector('.module-card.active .module-card-name')?.textContent).toBe('Damage Control II');
    expect(inspector().getByText('YOU: 4 / NEED: 4')).toBeTruthy();
    expect(inspector().getByText('READY TO USE')).toBeTruthy();
    expect(inspector().getByText('3 OWNED')).toBeTruthy();
    expect(inspector().getByText('CACHED DATA')).toBeTruthy();
    expect(localStorage.getItem(FITTING_LOOKUP_KEY)).toBeNull();

    fireEvent.change(searchBox(), { target: { value: 'zzzz no such item' } });
    expect(screen.getByRole('heading', { name: '0 matching items' })).toBeTruthy();
    expect(inspector().getByRole('heading', { level: 2 }).textContent).toBe('Damage Control II');
  });

  it('gives a module the pilot cannot use the training time and the skills in order', async () => {
    addPilot(AURA);
    vi.mocked(loadTrainingSnapshot).mockResolvedValue({
      ...training,
      attributes: {
        attributes: { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 },
        status: 'LIVE DATA',
        fetchedAt: '2026-12-01T10:00:00.000Z',
      },
    });
    localStorage.setItem(FITTING_LOOKUP_KEY, '3244'); // Warp Disruptor II: Propulsion Jamming 2
    await openFittings();
    expect(inspector().getByText('MISSING SKILLS')).toBeTruthy();
    const block = document.querySelector('.fitting-readiness .training-time') as HTMLElement;
    expect(block.querySelector('.training-time-total')?.textContent).toMatch(
      /^TIME TO TRAIN \d+(d \d+h|h \d+m) at Omega training speed · CALCULATED from CCP ESI attributes \(LIVE DATA\)$/,
    );
    const steps = [...block.querySelectorAll('li')].map((li) => li.textContent ?? '');
    expect(steps.at(-1)).toMatch(/^Propulsion Jamming 2 \(/);
    expect(steps.length).toBeGreaterThan(1);
  });

  it('consumes a hand-off that is not in the catalogue (a charge) and opens on the first row', async () => {
    localStorage.setItem(FITTING_LOOKUP_KEY, '262');
    await openFittings();
    expect(localStorage.getItem(FITTING_LOOKUP_KEY)).toBeNull();
    expect(searchBox().value).toBe('');
    expect(document.querySelector('.module-card.active .module-card-name')?.textContent).toBe("'Abatis' 100mm Steel Plates");
    expect(screen.getByRole('status').textContent).toBe(
      'Type #262 is not in the fitting reference: it lists modules and rigs only, not charges, drones, subsystems or cargo.',
    );
  });

  it('shows neutral requirement rows when the pilot skills cannot be read', async () => {
    addPilot(AURA);
    vi.mocked(loadTrainingSnapshot).mockRejectedValue(new Error('down'));
    vi.mocked(loadAssetSnapshot).mockRejectedValue(new Error('down'));
    await openFittings();
    await act(async () => undefined);
    expect(inspector().getByText('LEVEL 1')).toBeTruthy();
    expect(inspector().queryByText(/YOU: 0/)).toBeNull();
    expect(inspector().getByText('LIVE SKILLS UNAVAILABLE')).toBeTruthy();
    expect(inspector().getByText('Authorized asset data required')).toBeTruthy();
  });

  it('offers a retry when the catalogue cannot be loaded', async () => {
    vi.mocked(loadModuleCatalog).mockRejectedValueOnce(new Error('chunk failed'));
    render(<FittingsWorkspace />);
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toContain('ORVELLA could not load its module and rig catalog.');
    fireEvent.click(within(alert).getByRole('button', { name: 'RETRY' }));
    await screen.findByText('MODULE & RIG LOOKUP', undefined, { timeout: 5000 });
  });
});

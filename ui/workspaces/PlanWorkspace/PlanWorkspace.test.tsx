// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';

const loadAssetSnapshot = vi.fn();
const loadTrainingSnapshot = vi.fn();
const loadRouteActivity = vi.fn();
const loadSystemActivity = vi.fn();
vi.mock('../../core/esi/characterSync', () => ({
  loadAssetSnapshot: (id: string) => loadAssetSnapshot(id),
  loadTrainingSnapshot: (id: string) => loadTrainingSnapshot(id),
}));
vi.mock('../../core/esi/assetNames', () => ({
  givenNamesOf: () => Promise.resolve(new Map([[12, 'Ore Wagon']])),
}));
vi.mock('../../core/activity/routeRisk', async (original) => ({
  ...(await original<object>()),
  loadRouteActivity: () => loadRouteActivity(),
  loadSystemActivity: (id: number) => loadSystemActivity(id),
}));

const { PlanWorkspace } = await import('./PlanWorkspace');
const { assetTableFromRows } = await import('../../core/esi/assetTable');
const { saveOperationDraft } = await import('../../shell/operationDraft');
const { loadOperationHistory, OPERATION_NOT_SAVED, RESULT_NOT_SAVED } = await import('./operationHistory');

const PILOT = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const ship = (item_id: number, type_id: number, name: string) => ({
  item_id, type_id, name, location_id: 30000142, location_type: 'solar_system', location_flag: 'Hangar', is_singleton: true, quantity: 1,
});
const ships = [ship(11, 32880, 'Venture'), ship(12, 20185, 'Charon'), ship(13, 32880, 'Venture')];
const assets = { table: assetTableFromRows(ships), ownedShips: ships, status: 'LIVE DATA', fetchedAt: '2026-12-15T16:00:00.000Z' };

describe('PlanWorkspace', () => {
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem('orvella.eve-connection.v1', JSON.stringify({ characters: [PILOT], activeCharacterId: PILOT.characterId }));
    localStorage.setItem('orvella.route-home.v1', JSON.stringify({ id: 30002659, name: 'Dodixie' }));
    loadAssetSnapshot.mockResolvedValue(assets);
    loadTrainingSnapshot.mockRejectedValue(new Error('offline'));
    loadRouteActivity.mockRejectedValue(new Error('offline'));
    loadSystemActivity.mockRejectedValue(new Error('offline'));
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('opens on the draft, plans from its ship, saves and records a result', async () => {
    saveOperationDraft({
      characterId: PILOT.characterId, activity: 'MINE', shipItemId: 13, origin: 'Jita', destination: 'Perimeter',
      timeWindow: '2 HOURS', checklist: ['Check the hold.'], context: 'Venture at Jita.',
    });
    render(<PlanWorkspace />);
    await screen.findByRole('option', { name: 'Venture · Jita · #13' });
    expect((screen.getByRole('combobox') as HTMLSelectElement).value).toBe('13');
    expect(screen.getByText('COMMAND PREPARATION BRIEF')).toBeTruthy();
    expect(screen.getByText('1 jump from planning origin (Jita) · calculated from CCP SDE stargates')).toBeTruthy();

    fireEvent.change(screen.getByRole('combobox'), { target: { value: '11' } });
    expect(screen.queryByText('COMMAND PREPARATION BRIEF')).toBeNull();
    expect(screen.getByText(/jumps from planning origin \(Dodixie\)/)).toBeTruthy();
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '13' } });

    fireEvent.click(screen.getByRole('button', { name: 'SAVE OPERATION' }));
    expect(screen.getByRole('status').textContent).toBe('Saved: MINE preparation for Perimeter. Route included.');
    expect(loadOperationHistory()[0]).toMatchObject({ shipItemId: 13, routeJumps: 1, preparationContext: 'Venture at Jita.' });

    fireEvent.click(screen.getByRole('button', { name: 'RECORD RESULT' }));
    fireEvent.change(screen.getByPlaceholderText('Optional'), { target: { value: '12.6' } });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementationOnce(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.click(screen.getByRole('button', { name: 'SAVE RESULT' }));
    expect(screen.getByRole('alert').textContent).toBe(RESULT_NOT_SAVED);
    expect((screen.getByPlaceholderText('Optional') as HTMLInputElement).value).toBe('12.6');
    fireEvent.click(screen.getByRole('button', { name: 'SAVE RESULT' }));
    expect(loadOperationHistory()[0].manualDurationMinutes).toBe(13);
    expect(screen.getByText(/RESULT RECORDED · 13 min/)).toBeTruthy();
  });

  it('offers a freighter under HAUL and TRADE and blocks a partial destination', async () => {
    render(<PlanWorkspace />);
    await screen.findByRole('option', { name: 'Venture · Jita · #11' });
    fireEvent.click(screen.getByRole('button', { name: 'HAUL' }));
    expect(await screen.findByRole('option', { name: 'Ore Wagon (Charon) · Jita' })).toBeTruthy();
    expect(localStorage.getItem('orvella.operation-draft-activity.v1')).toBe('HAUL');
    fireEvent.click(screen.getByRole('button', { name: 'TRADE' }));
    expect((screen.getByRole('combobox') as HTMLSelectElement).value).toBe('12');
    fireEvent.change(screen.getByPlaceholderText('Decide later, or search a system'), { target: { value: 'Dodi' } });
    expect(screen.getByRole('button', { name: /Dodixie/ })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'CHECK & SAVE' }));
    expect(screen.getByRole('status').textContent).toMatch(/^Not saved yet/);
    expect(loadOperationHistory()).toEqual([]);
  });

  it('gives a hull the pilot cannot fly its training time beside the partial readiness', async () => {
    loadTrainingSnapshot.mockResolvedValue({
      skills: { skills: [{ skill_id: 3327, active_skill_level: 1 }, { skill_id: 3386, active_skill_level: 1 }] },
      queue: [],
      status: 'LIVE DATA',
      fetchedAt: '2026-12-15T16:00:00.000Z',
      attributes: {
        attributes: { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 },
        status: 'LIVE DATA',
        fetchedAt: '2026-12-15T16:00:00.000Z',
      },
    });
    render(<PlanWorkspace />);
    await screen.findByRole('option', { name: 'Venture · Jita · #11' });
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '11' } });
    const readiness = (await screen.findByText(/^PARTIAL · missing Mining Frigate 1/)).closest('dd') as HTMLElement;
    // Mining Frigate I (rank 2): 500 points at 30 a minute.
    expect(readiness.querySelector('.training-time-total')?.textContent).toBe(
      'TIME TO TRAIN 17m at Omega training speed · CALCULATED from CCP ESI attributes (LIVE DATA)',
    );
    expect(readiness.querySelector('.training-time-steps')?.textContent).toBe('Mining Frigate 1 (17m)');
  });

  it('keeps the form and says so when the history cannot be written', async () => {
    render(<PlanWorkspace />);
    await screen.findByRole('option', { name: 'Venture · Jita · #11' });
    fireEvent.change(screen.getByPlaceholderText('Decide later, or search a system'), { target: { value: 'Dodixie' } });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.click(screen.getByRole('button', { name: 'SAVE OPERATION' }));
    expect(screen.getByRole('status').textContent).toBe(OPERATION_NOT_SAVED);
    expect(screen.getByRole('status').className).not.toMatch(/success/);
    expect((screen.getByPlaceholderText('Decide later, or search a system') as HTMLInputElement).value).toBe('Dodixie');
    expect(loadOperationHistory()).toEqual([]);
    expect(screen.queryByText('LOCAL OPERATION HISTORY')).toBeNull();
  });
});

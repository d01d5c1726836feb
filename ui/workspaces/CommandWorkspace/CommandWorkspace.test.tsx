// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { installFakeHost } from '../../core/host/fakeHost';
import { assetTableFromRows } from '../../core/esi/assetTable';

const loadAssetSnapshot = vi.fn();
const loadTrainingSnapshot = vi.fn();
const loadRouteActivity = vi.fn();
vi.mock('../../core/esi/characterSync', () => ({
  loadAssetSnapshot: (id: string) => loadAssetSnapshot(id),
  loadTrainingSnapshot: (id: string) => loadTrainingSnapshot(id),
}));
vi.mock('../../core/activity/routeRisk', () => ({ loadRouteActivity: () => loadRouteActivity() }));

let host: ReturnType<typeof installFakeHost>;
const { CommandWorkspace } = await import('./CommandWorkspace');
const { loadOperationDraft, DRAFT_NOT_SAVED } = await import('../../shell/operationDraft');
const { marketPriceSource } = await import('../../core/esi/marketPrices');
const { ESI_CACHE_PREFIX } = await import('../../core/esi/esiCache');

const PILOT = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const ship = (item_id: number, type_id: number, name: string, location_id: number) => ({
  item_id, type_id, name, location_id, location_type: 'solar_system', location_flag: 'Hangar', is_singleton: true, quantity: 1,
});
const ships = [ship(11, 605, 'Heron', 30002659), ship(12, 32880, 'Venture', 30000142), ship(13, 28606, 'Orca', 30000142)];
const assets = { table: assetTableFromRows(ships), ownedShips: ships, status: 'LIVE DATA', fetchedAt: '2026-12-15T16:00:00.000Z' };
const training = {
  skills: { skills: [{ skill_id: 32918, active_skill_level: 1 }] },
  queue: [],
  status: 'LIVE DATA',
  fetchedAt: '2026-12-15T16:00:00.000Z',
};

describe('CommandWorkspace', () => {
  const onNavigate = vi.fn();
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem('orvella.eve-connection.v1', JSON.stringify({ characters: [PILOT], activeCharacterId: PILOT.characterId }));
    localStorage.setItem('orvella.route-home.v1', JSON.stringify({ id: 30000142, name: 'Jita' }));
    host = installFakeHost();
    loadAssetSnapshot.mockResolvedValue(assets);
    loadTrainingSnapshot.mockResolvedValue(training);
    loadRouteActivity.mockRejectedValue(new Error('offline'));
    onNavigate.mockReset();
  });
  afterEach(() => {
    cleanup();
    host.restore();
    vi.restoreAllMocks();
  });

  it('ranks owned ships, READY first, and saves a draft for PLAN', async () => {
    render(<CommandWorkspace onNavigate={onNavigate} />);
    await screen.findByText('2 preparation options for Aura Vesper');
    const names = screen.getAllByRole('button', { name: /REVIEW →/ }).map((button) => button.querySelector('strong')?.textContent);
    expect(names).toEqual(['Venture', 'Heron']);
    expect(screen.getByText('Hull skills: READY · Pickup: 0 jumps')).toBeTruthy();
    expect(screen.getByText('Recent route activity: no trip is planned yet.')).toBeTruthy();

    fireEvent.change(screen.getByPlaceholderText('Decide later, or choose a system'), { target: { value: 'dodix' } });
    fireEvent.click(screen.getByRole('button', { name: 'BUILD THIS PREPARATION PLAN →' }));
    expect(screen.getByRole('alert').textContent).toBe('Choose a matching system, or clear the destination to decide later.');
    expect(loadOperationDraft(PILOT.characterId)).toBeUndefined();

    fireEvent.change(screen.getByPlaceholderText('Decide later, or choose a system'), { target: { value: 'dodixie' } });
    expect(screen.getByText(/jumps from Jita to Dodixie\./)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'BUILD THIS PREPARATION PLAN →' }));
    expect(onNavigate).toHaveBeenCalledWith('PLAN');
    expect(loadOperationDraft(PILOT.characterId)).toMatchObject({ activity: 'MINE', shipItemId: 12, origin: 'Jita', destination: 'Dodixie' });
  });

  it('names other connected pilots without stored skills as UNAVAILABLE', async () => {
    const kade = { characterId: '90000002', characterName: 'Kade Orlan', scopes: [] };
    localStorage.setItem('orvella.eve-connection.v1', JSON.stringify({ characters: [PILOT, kade], activeCharacterId: PILOT.characterId }));
    render(<CommandWorkspace onNavigate={onNavigate} />);
    await screen.findByText('Other connected pilots');
    expect(await screen.findByText('Kade Orlan · UNAVAILABLE')).toBeTruthy();
  });

  it('times the other pilots for the hull and names who flies a hull nobody can fly yet first', async () => {
    const kade = { characterId: '90000002', characterName: 'Kade Orlan', scopes: [] };
    localStorage.setItem('orvella.eve-connection.v1', JSON.stringify({ characters: [PILOT, kade], activeCharacterId: PILOT.characterId }));
    const stored = (dataset: string, data: unknown) =>
      localStorage.setItem(
        `${ESI_CACHE_PREFIX}character:90000002:${dataset}`,
        JSON.stringify({ data, expiresAt: '2020-01-01T00:00:00.000Z', fetchedAt: '2026-12-14T10:00:00.000Z' }),
      );
    // Kade lacks the Heron's Caldari Frigate I (rank 2: 500 points at 30 a minute) but has its Spaceship Command.
    stored('skills', { skills: [{ skill_id: 3327, active_skill_level: 1 }] });
    stored('attributes', { charisma: 20, intelligence: 20, memory: 20, perception: 20, willpower: 20 });
    render(<CommandWorkspace onNavigate={onNavigate} />);
    const heron = await screen.findByRole('button', { name: /Heron/ });
    // Aura's attributes are not known, so Kade is the one with a time.
    await waitFor(() => expect(heron.querySelector('.command-first')?.textContent).toBe('First to fly it: Kade Orlan · 17m at Omega training speed'));
    fireEvent.click(heron);
    expect(await screen.findByText(/^Kade Orlan · 17m · stored skills from /)).toBeTruthy();
    expect(screen.getByText("Times at Omega training speed, CALCULATED from each pilot's stored skills and attributes.")).toBeTruthy();
    expect(screen.getByRole('button', { name: /Venture/ }).querySelector('.command-first')).toBeNull();
  });

  it('shows the refusal sentence and stays when storage is full', async () => {
    render(<CommandWorkspace onNavigate={onNavigate} />);
    await screen.findByText('2 preparation options for Aura Vesper');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.click(screen.getByRole('button', { name: 'BUILD THIS PREPARATION PLAN →' }));
    expect(screen.getByRole('alert').textContent).toBe(DRAFT_NOT_SAVED);
    expect(onNavigate).not.toHaveBeenCalled();
  });

  it('says assets are unavailable and shows no ships when they cannot be read', async () => {
    loadAssetSnapshot.mockRejectedValue(new Error('CCP assets are unavailable and no saved asset response exists.'));
    render(<CommandWorkspace onNavigate={onNavigate} />);
    await screen.findByText('Assets unavailable');
    fireEvent.click(screen.getByRole('button', { name: 'CHECK CONNECTION' }));
    expect(onNavigate).toHaveBeenCalledWith('SETTINGS');
    await waitFor(() => expect(screen.getByText('UNAVAILABLE')).toBeTruthy());
  });

  it('shows the price of the current resource and market only, never a late answer for an earlier one', async () => {
    const answers = new Map<string, (highestBuy: number) => void>();
    vi.spyOn(marketPriceSource, 'getPriceContext').mockImplementation(
      (typeId, regionId) =>
        new Promise((resolve) =>
          answers.set(`${typeId}:${regionId}`, (highestBuy) =>
            resolve({
              typeId, regionId, highestBuy, lowestSell: null, buyVolume: 1, sellVolume: 0,
              status: 'LIVE DATA', updatedAt: '2026-12-15T16:00:00.000Z',
            } as never),
          ),
        ),
    );
    render(<CommandWorkspace onNavigate={onNavigate} />);
    await screen.findByText('2 preparation options for Aura Vesper');
    const resource = screen.getByLabelText('Resource to investigate');
    fireEvent.change(resource, { target: { value: 'ore-1230' } });
    fireEvent.change(resource, { target: { value: 'ore-1228' } });
    await act(async () => answers.get('1228:10000032')!(17.4));
    await act(async () => answers.get('1230:10000032')!(11.2));
    expect(screen.getByText(/^Highest regional buy: 17\.4 ISK per unit · LIVE DATA \/ CCP ESI\./)).toBeTruthy();

    // Another market clears the line until its own answer arrives.
    fireEvent.change(screen.getByLabelText('Market region'), { target: { value: 'Jita' } });
    expect(screen.getByText('Buy-order context: UNAVAILABLE until a resource has a returned order.')).toBeTruthy();
    await act(async () => answers.get('1228:10000002')!(18.1));
    expect(screen.getByText(/^Highest regional buy: 18\.1 ISK per unit/)).toBeTruthy();
  });

  it('keeps the last good assets and skills when a later refresh fails', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    try {
      render(<CommandWorkspace onNavigate={onNavigate} />);
      await screen.findByText('2 preparation options for Aura Vesper');
      loadAssetSnapshot.mockRejectedValue(new Error('offline'));
      loadTrainingSnapshot.mockRejectedValue(new Error('offline'));
      await act(async () => {
        vi.advanceTimersByTime(300_000);
      });
      expect(loadAssetSnapshot).toHaveBeenCalledTimes(2);
      expect(screen.getByText('2 preparation options for Aura Vesper')).toBeTruthy();
      expect(screen.getByText('Hull skills: READY · Pickup: 0 jumps')).toBeTruthy();
      expect(screen.getAllByText('LIVE DATA').length).toBeGreaterThan(0);
    } finally {
      vi.useRealTimers();
    }
  });
});

// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadAssetSnapshot, loadTrainingSnapshot, type AssetSnapshot, type OwnedShip } from '../../core/esi/characterSync';
import { openOutsideLink } from '../../core/outsideLinks';
import { addPilot } from '../../core/session/pilotStore';
import { WORKSPACE_REFRESH_MS } from '../../shell/useRepeatingRead';
import { CombatWorkspace } from './CombatWorkspace';

import { assetTableFromRows } from '../../core/esi/assetTable';
vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: vi.fn(), loadAssetSnapshot: vi.fn() }));
vi.mock('../../core/outsideLinks', async (original) => ({
  ...(await original<typeof import('../../core/outsideLinks')>()),
  openOutsideLink: vi.fn(async () => undefined),
}));

const PILOT = { characterId: '90000004', characterName: 'Tamsin Rook', scopes: [] };
const ship = (item_id: number, type_id: number, name: string): OwnedShip => ({
  item_id, type_id, name, quantity: 1, location_id: 60003760, location_type: 'station', location_flag: 'Hangar', is_singleton: true,
});
const snapshot = (ships: OwnedShip[]): AssetSnapshot => ({ table: assetTableFromRows(ships), ownedShips: ships, status: 'LIVE DATA', fetchedAt: '' });
const HAULER_FIRST = snapshot([ship(1, 648, 'Badger'), ship(2, 626, 'Vexor'), ship(3, 16229, 'Brutix'), ship(4, 626, 'Vexor')]);

beforeEach(() => {
  localStorage.clear();
  vi.mocked(loadAssetSnapshot).mockReset().mockResolvedValue(HAULER_FIRST);
  vi.mocked(loadTrainingSnapshot).mockReset().mockRejectedValue(new Error('skills down'));
  vi.mocked(openOutsideLink).mockClear();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const result = () => within(screen.getByRole('region', { name: 'Combat hull status' }));
const check = (label: string) => result().getByText(label).nextElementSibling?.textContent;
const shipPicker = () => screen.getByLabelText('OWNED SHIP') as HTMLSelectElement;

async function openCombat(onOpenPlan = vi.fn()) {
  render(<CombatWorkspace onOpenPlan={onOpenPlan} />);
  await act(async () => undefined);
  return onOpenPlan;
}

describe('CombatWorkspace', () => {
  it('asks for a character without a pilot and reads nothing', async () => {
    await openCombat();
    expect(screen.getByText('No character connected')).toBeTruthy();
    expect(loadAssetSnapshot).not.toHaveBeenCalled();
  });

  it('selects the first owned hull, a hauler; with skills failed ownership is YES and readiness UNAVAILABLE', async () => {
    addPilot(PILOT);
    const onOpenPlan = await openCombat();
    expect(shipPicker().value).toBe('648');
    expect([...shipPicker().options].map((o) => o.text)).toEqual(['Choose an owned ship', 'Badger', 'Vexor', 'Brutix', 'Vexor']);
    expect(result().getByRole('heading').textContent).toBe('Badger');
    expect(check('OWNERSHIP')).toBe('YES · LIVE DATA CCP ESI asset record');
    expect(check('HULL READINESS')).toBe('UNAVAILABLE · live skills or static hull requirements could not be loaded');
    expect(check('DED RATED COMPLEX 3/10 GATE')).toMatch(/^UNAVAILABLE · /);
    expect(screen.getByText('LIVE DATA', { selector: '.data-badge' })).toBeTruthy();

    fireEvent.change(shipPicker(), { target: { value: '626' } });
    expect(check('DED RATED COMPLEX 3/10 GATE')).toBe('ELIGIBLE · Cruiser is within the published CRUISER limit.');
    fireEvent.change(screen.getByLabelText('CURATED SITE RULE'), { target: { value: 'ded-2' } });
    expect(check('DED RATED COMPLEX 2/10 GATE')).toBe('TOO LARGE · this published 2/10 limit is DESTROYER.');
    fireEvent.click(screen.getByRole('button', { name: 'BUILD MANUAL OPERATION' }));
    expect(onOpenPlan).toHaveBeenCalledTimes(1);
  });

  it('gives a hull the pilot lacks skills for its training time under the readiness check', async () => {
    addPilot(PILOT);
    vi.mocked(loadTrainingSnapshot).mockResolvedValue({
      skills: { skills: [{ skill_id: 3327, active_skill_level: 3 }] },
      queue: [],
      status: 'LIVE DATA',
      fetchedAt: '2026-12-01T10:00:00.000Z',
      attributes: {
        attributes: { charisma: 17, intelligence: 18, memory: 18, perception: 23, willpower: 23 },
        status: 'LIVE DATA',
        fetchedAt: '2026-12-01T10:00:00.000Z',
      },
    });
    await openCombat();
    expect(check('HULL READINESS')).toBe('PARTIAL · missing Caldari Hauler 1');
    const block = result().getByText('HULL READINESS').parentElement?.querySelector('.training-time');
    // Caldari Hauler I: 1,000 points at 23 + 23 ÷ 2 a minute.
    expect(block?.querySelector('.training-time-total')?.textContent).toBe(
      'TIME TO TRAIN 29m at Omega training speed · CALCULATED from CCP ESI attributes (LIVE DATA)',
    );
    expect([...block!.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['Caldari Hauler 1 (29m)']);
  });

  it('shows no selection when a refresh drops the chosen hull, and keeps assets on a failed refresh', async () => {
    vi.useFakeTimers();
    addPilot(PILOT);
    vi.mocked(loadAssetSnapshot)
      .mockResolvedValueOnce(HAULER_FIRST)
      .mockResolvedValueOnce(snapshot([ship(2, 626, 'Vexor')]))
      .mockRejectedValueOnce(new Error('down'));
    await openCombat();
    expect(shipPicker().value).toBe('648');
    await act(async () => vi.advanceTimersByTime(WORKSPACE_REFRESH_MS));
    expect(shipPicker().value).toBe('');
    expect(result().getByRole('heading').textContent).toBe('SHIP UNAVAILABLE');
    expect(result().getByText('Select an authorized owned ship.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'BUILD MANUAL OPERATION' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => vi.advanceTimersByTime(WORKSPACE_REFRESH_MS));
    expect([...shipPicker().options].map((o) => o.text)).toEqual(['Choose an owned ship', 'Vexor']);
  });

  it('reads LOADING while the first reads run, then the settled checks', async () => {
    addPilot(PILOT);
    let answerAssets: (value: AssetSnapshot) => void = () => undefined;
    let failSkills: (error: Error) => void = () => undefined;
    vi.mocked(loadAssetSnapshot).mockReturnValue(new Promise((resolve) => (answerAssets = resolve)));
    vi.mocked(loadTrainingSnapshot).mockReturnValue(new Promise((_resolve, reject) => (failSkills = reject)));
    await openCombat();
    expect(result().getByRole('heading').textContent).toBe('LOADING SHIPS');
    expect(shipPicker().options[0].text).toBe('Loading owned ships…');
    expect(check('OWNERSHIP')).toBe('LOADING · reading your owned ships from CCP…');
    expect(check('HULL READINESS')).toBe('LOADING · reading live skills from CCP…');

    await act(async () => answerAssets(HAULER_FIRST));
    expect(check('OWNERSHIP')).toBe('YES · LIVE DATA CCP ESI asset record');
    expect(check('HULL READINESS')).toBe('LOADING · reading live skills from CCP…');
    await act(async () => failSkills(new Error('down')));
    expect(check('HULL READINESS')).toBe('UNAVAILABLE · live skills or static hull requirements could not be loaded');
  });

  it('says owned ships are unavailable without assets and opens cited pages outside the view', async () => {
    addPilot(PILOT);
    vi.mocked(loadAssetSnapshot).mockRejectedValue(new Error('down'));
    await openCombat();
    expect(shipPicker().options[0].text).toBe('Owned ships unavailable');
    expect(check('OWNERSHIP')).toBe('UNAVAILABLE · choose a verified owned hull');
    expect(screen.getByText('UNAVAILABLE', { selector: '.data-badge' })).toBeTruthy();
    const links = screen.getAllByRole('link', { name: 'view source' });
    const click = fireEvent.click(links[1]);
    expect(click).toBe(false); // default navigation prevented
    expect(openOutsideLink).toHaveBeenCalledWith('https://wiki.eveuniversity.org/Acceleration_gate');
  });
});

// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setCommandTransport } from '../core/host/invokeCommand';
import { addPilot, listPilots, setActivePilot } from '../core/session/pilotStore';
import { refreshAssetSnapshot } from '../core/esi/characterSync';
import { resetConnectionActivity } from '../core/session/connectionActivity';
import { ONBOARDING_STORAGE_KEY } from '../shell/tour/onboarding';
import { PILOT_ACCESS_KEY } from '../core/session/pilotAccess';
import { AppShell } from './AppShell';

vi.mock('../core/esi/characterSync', () => ({ refreshAssetSnapshot: vi.fn(async () => undefined) }));

// Two stand-in workspaces: one with an input to show the remount, one that opens WORMHOLES.
vi.mock('../workspaces/NotesWorkspace', () => ({
  NotesWorkspace: () => <input aria-label="Note draft" />,
}));
vi.mock('../workspaces/ExplorationWorkspace', () => ({
  ExplorationWorkspace: ({ onOpenWormholes }: { onOpenWormholes: () => void }) => (
    <button type="button" onClick={onOpenWormholes}>
      OPEN WORMHOLES
    </button>
  ),
}));

const ALPHA = { characterId: '90000001', characterName: 'Alpha Pilot', scopes: [] };
const BRAVO = { characterId: '90000002', characterName: 'Bravo Pilot', scopes: [] };

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(ONBOARDING_STORAGE_KEY, '1');
  vi.mocked(refreshAssetSnapshot).mockClear();
  // jsdom has no scrolling; the shell scrolls to the top of each section it opens.
  window.scrollTo = vi.fn();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const squad = () => within(screen.getByRole('region', { name: 'Pilot squad' }));
const bar = () => within(document.querySelector('.active-pilot-bar') as HTMLElement);

describe('AppShell pilot states', () => {
  it('shows local mode without a pilot', () => {
    render(<AppShell />);
    expect(document.title).toBe('ORVELLA');
    expect(squad().getByText('CONNECTED').textContent).toBe('0 CONNECTED');
    expect(squad().getByText('Your active EVE workspace.')).toBeTruthy();
    expect(squad().queryAllByRole('button', { pressed: true })).toHaveLength(0);
    expect(squad().getByRole('button', { name: 'CONNECT PILOT' })).toBeTruthy();
    expect(squad().getByText('LOCAL MODE')).toBeTruthy();
    expect(squad().getByText('v0.9.43')).toBeTruthy();
    expect(bar().getByText('NO CHARACTER CONNECTED')).toBeTruthy();
    expect(bar().getByRole('button', { name: 'CONNECT PILOT' })).toBeTruthy();
    expect(screen.getByText('No connected character')).toBeTruthy();
    expect(refreshAssetSnapshot).not.toHaveBeenCalled();

    fireEvent.click(screen.getByRole('button', { name: 'OPEN SETTINGS' }));
    expect(screen.getByRole('heading', { name: 'SETTINGS' })).toBeTruthy();
  });

  it('shows one pilot without a drop-down', () => {
    addPilot(ALPHA);
    render(<AppShell />);
    expect(squad().getByText('CONNECTED').textContent).toBe('1 CONNECTED');
    expect(squad().getByText('● ACTIVE PILOT')).toBeTruthy();
    expect(squad().getByText('All workspaces use this pilot')).toBeTruthy();
    expect(squad().getByRole('img', { name: 'Alpha Pilot portrait' }).getAttribute('src')).toMatch(
      /\/characters\/90000001\/portrait\?size=128$/,
    );
    expect(squad().getByText('EVE CONNECTED')).toBeTruthy();
    expect(bar().getByText('Alpha Pilot')).toBeTruthy();
    expect(bar().queryByRole('combobox')).toBeNull();
    expect(bar().getByRole('button', { name: 'MANAGE PILOTS' })).toBeTruthy();
  });

  it('lists two pilots, switches through the bar and falls back to initials for a broken portrait', () => {
    addPilot(ALPHA);
    addPilot(BRAVO);
    render(<AppShell />);
    expect(squad().getByText('Select a pilot to switch every workspace.')).toBeTruthy();
    const select = bar().getByRole('combobox', { name: 'Active EVE pilot' }) as HTMLSelectElement;
    expect(Array.from(select.options).map((option) => option.text)).toEqual(['Alpha Pilot', 'Bravo Pilot']);
    expect(select.value).toBe(BRAVO.characterId);

    fireEvent.change(select, { target: { value: ALPHA.characterId } });
    expect(squad().getByRole('button', { pressed: true }).textContent).toContain('Alpha Pilot');

    fireEvent.error(squad().getByRole('img', { name: 'Bravo Pilot portrait' }));
    expect(squad().getByRole('img', { name: 'Bravo Pilot portrait unavailable' }).textContent).toBe('BP');
  });
});

describe('AppShell workspaces', () => {
  it('shows the reserved view while a piece loads, then remounts it when the pilot changes', async () => {
    addPilot(ALPHA);
    addPilot(BRAVO);
    render(<AppShell />);
    fireEvent.click(screen.getByRole('button', { name: 'NOTES' }));
    expect(screen.getByText('MODULE RESERVED')).toBeTruthy();
    const input = (await screen.findByRole('textbox', { name: 'Note draft' })) as HTMLInputElement;
    fireEvent.change(input, { target: { value: 'scan Jita 4-4' } });

    act(() => setActivePilot(ALPHA.characterId));
    const fresh = screen.getByRole('textbox', { name: 'Note draft' }) as HTMLInputElement;
    expect(fresh.value).toBe('');
    expect(screen.getByRole('button', { name: 'NOTES' }).className).toContain('active');
  });

  it('opens WORMHOLES from EXPLORATION with no rail button lit', async () => {
    render(<AppShell />);
    fireEvent.click(screen.getByRole('button', { name: 'EXPLORATION' }));
    fireEvent.click(await screen.findByRole('button', { name: 'OPEN WORMHOLES' }));
    expect(await screen.findByRole('heading', { name: 'WORMHOLES' })).toBeTruthy();
    const rail = within(screen.getByRole('navigation', { name: 'Primary navigation' }));
    expect(rail.getAllByRole('button').filter((button) => button.className.includes('active'))).toHaveLength(0);
    fireEvent.click(rail.getByRole('button', { name: 'ORVELLA Command' }));
    expect(rail.getByRole('button', { name: 'COMMAND' }).className).toContain('active');
  });
});

describe('AppShell background sync', () => {
  it('refreshes at once and every 300 seconds, and restarts for a new pilot', () => {
    vi.useFakeTimers();
    addPilot(ALPHA);
    addPilot(BRAVO);
    render(<AppShell />);
    expect(vi.mocked(refreshAssetSnapshot).mock.calls).toEqual([[BRAVO.characterId]]);

    act(() => vi.advanceTimersByTime(299_999));
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(1));
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(2);

    act(() => vi.advanceTimersByTime(150_000));
    act(() => setActivePilot(ALPHA.characterId));
    expect(vi.mocked(refreshAssetSnapshot).mock.calls.at(-1)).toEqual([ALPHA.characterId]);
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(3);

    // The old pilot's timer is gone; the new one ticks 300 seconds after the switch.
    act(() => vi.advanceTimersByTime(299_999));
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(3);
    act(() => vi.advanceTimersByTime(1));
    expect(vi.mocked(refreshAssetSnapshot).mock.calls.slice(3)).toEqual([[ALPHA.characterId]]);
  });

  it('stops when the last pilot leaves and never runs in local mode', () => {
    vi.useFakeTimers();
    addPilot(ALPHA);
    const { unmount } = render(<AppShell />);
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(1);
    act(() => {
      localStorage.removeItem('orvella.eve-connection.v1');
      window.dispatchEvent(new Event('orvella:eve-connection-changed'));
    });
    act(() => vi.advanceTimersByTime(900_000));
    expect(refreshAssetSnapshot).toHaveBeenCalledTimes(1);
    expect(bar().getByText('NO CHARACTER CONNECTED')).toBeTruthy();
    unmount();
  });
});

describe('SETTINGS inside the shell', () => {
  // The shell rebuilds SETTINGS whenever the active pilot changes.
  it('keeps the panel on the active pilot and its messages across the rebuilds its own actions cause', async () => {
    const previous = setCommandTransport(async () => null);
    try {
      addPilot(ALPHA);
      addPilot(BRAVO);
      render(<AppShell />);
      fireEvent.click(screen.getByRole('button', { name: 'SETTINGS' }));
      const panelSelect = () => screen.getByRole('combobox', { name: 'CONNECTED CHARACTER' }) as HTMLSelectElement;
      const status = () => (screen.queryByRole('alert') ?? screen.getByRole('status')).textContent;
      // The panel and the bar name the same pilot: the active one.
      expect(panelSelect().value).toBe(BRAVO.characterId);
      expect(bar().getByRole('combobox', { name: 'Active EVE pilot' })).toHaveProperty('value', BRAVO.characterId);

      fireEvent.change(panelSelect(), { target: { value: ALPHA.characterId } });
      await act(async () => undefined);
      expect(bar().getByRole('combobox', { name: 'Active EVE pilot' })).toHaveProperty('value', ALPHA.characterId);
      expect(panelSelect().value).toBe(ALPHA.characterId);
      expect(status()).toBe('Connected as Alpha Pilot. Refresh token protected by the system keyring.');

      // Switching in the bar moves the panel along, so a disconnect can only hit the pilot shown.
      fireEvent.change(bar().getByRole('combobox', { name: 'Active EVE pilot' }), { target: { value: BRAVO.characterId } });
      await act(async () => undefined);
      expect(panelSelect().value).toBe(BRAVO.characterId);
      expect(status()).toBe('Connected as Bravo Pilot. Refresh token protected by the system keyring.');

      fireEvent.click(screen.getByRole('button', { name: 'DISCONNECT SELECTED CHARACTER' }));
      fireEvent.click(screen.getByRole('button', { name: 'DISCONNECT BRAVO PILOT' }));
      await act(async () => undefined);
      expect(listPilots()).toEqual([ALPHA]);
      expect(status()).toMatch(/^Connected as Alpha Pilot\. Refresh token protected by the system keyring\./);

      fireEvent.click(screen.getByRole('button', { name: 'DISCONNECT SELECTED CHARACTER' }));
      fireEvent.click(screen.getByRole('button', { name: 'DISCONNECT ALPHA PILOT' }));
      await act(async () => undefined);
      expect(status()).toMatch(/^Character disconnected\. Its protected EVE credential was removed from this device\./);
      expect(screen.queryByRole('combobox', { name: 'CONNECTED CHARACTER' })).toBeNull();
      expect(bar().getByText('NO CHARACTER CONNECTED')).toBeTruthy();

      // Leaving and coming back is a new visit: the panel starts from the store again.
      fireEvent.click(screen.getByRole('button', { name: 'COMMAND' }));
      fireEvent.click(screen.getByRole('button', { name: 'SETTINGS' }));
      await act(async () => undefined);
      expect(status()).toBe('No character connected.');
    } finally {
      setCommandTransport(previous);
      resetConnectionActivity();
    }
  });

  it.each(['squad', 'bar'] as const)(
    'CONNECT PILOT in the %s opens the connection panel with its first control focused',
    async (where) => {
      render(<AppShell />);
      const scrolled = vi.fn();
      Element.prototype.scrollIntoView = scrolled;
      const scope = where === 'squad' ? squad() : bar();
      fireEvent.click(scope.getByRole('button', { name: 'CONNECT PILOT' }));
      await act(async () => undefined);
      const panel = screen.getByRole('region', { name: 'Character connection' });
      expect(scrolled).toHaveBeenCalled();
      expect(panel.contains(document.activeElement)).toBe(true);
      expect(document.activeElement).toBe(within(panel).getAllByRole('textbox')[0]);

      // Already in SETTINGS: the panel is brought back into view all the same.
      (document.activeElement as HTMLElement).blur();
      fireEvent.click(squad().getByRole('button', { name: 'CONNECT PILOT' }));
      await act(async () => undefined);
      expect(panel.contains(document.activeElement)).toBe(true);
    },
  );
});

describe('AppShell lapsed pilots', () => {
  it('marks a pilot whose access lapsed in the squad and the bar, and leads to SETTINGS', async () => {
    addPilot(ALPHA);
    addPilot(BRAVO);
    localStorage.setItem(PILOT_ACCESS_KEY, JSON.stringify({ [BRAVO.characterId]: 'lapsed' }));
    render(<AppShell />);
    const bravoCard = squad().getByRole('button', { name: /Bravo Pilot/ });
    expect(within(bravoCard).getByText('SIGN IN AGAIN')).toBeTruthy();
    expect(within(squad().getByRole('button', { name: /Alpha Pilot/ })).queryByText('SIGN IN AGAIN')).toBeNull();
    // The active pilot lapsed: the footer does not call her connected, and the dot is amber.
    expect(squad().queryByText('EVE CONNECTED')).toBeNull();
    expect(squad().getByText('EVE SIGN-IN LAPSED')).toBeTruthy();
    expect(document.querySelectorAll('.pulse.connected')).toHaveLength(0);

    fireEvent.click(bar().getByRole('button', { name: 'SIGN IN AGAIN' }));
    await act(async () => undefined);
    expect(screen.getByRole('heading', { name: 'SETTINGS' })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'RECONNECT SELECTED CHARACTER' }));

    // Switching to the pilot that still works clears the bar.
    fireEvent.change(bar().getByRole('combobox', { name: 'Active EVE pilot' }), { target: { value: ALPHA.characterId } });
    await act(async () => undefined);
    expect(bar().queryByRole('button', { name: 'SIGN IN AGAIN' })).toBeNull();
    expect(squad().getByText('EVE CONNECTED')).toBeTruthy();
  });
});

// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultPreferences } from '../../shell/preferences';
import { ONBOARDING_OPEN_EVENT } from '../../shell/tour/onboarding';
import { SettingsWorkspace } from './SettingsWorkspace';

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('SettingsWorkspace', () => {
  it('hands every change over as a whole record', () => {
    const preferences = { ...defaultPreferences(), layoutDensity: 2 };
    const onChange = vi.fn();
    render(<SettingsWorkspace preferences={preferences} onChange={onChange} />);

    fireEvent.click(screen.getByRole('checkbox', { name: /Compact interface/ }));
    fireEvent.change(screen.getByRole('combobox', { name: /Preferred market/ }), { target: { value: 'Rens' } });
    expect(onChange.mock.calls).toEqual([
      [{ ...preferences, compactMode: true }],
      [{ ...preferences, preferredMarket: 'Rens' }],
    ]);
    const markets = screen.getByRole('combobox', { name: /Preferred market/ }) as HTMLSelectElement;
    expect(Array.from(markets.options).map((option) => option.value)).toEqual(['Dodixie', 'Jita', 'Amarr', 'Rens', 'Hek']);
  });

  it('names the keyring and replays the tour', () => {
    const opened = vi.fn();
    window.addEventListener(ONBOARDING_OPEN_EVENT, opened);
    render(<SettingsWorkspace preferences={defaultPreferences()} onChange={() => undefined} />);
    expect(screen.getByText('KEYRING PROTECTED')).toBeTruthy();
    expect(screen.getByText('Refresh tokens are stored in the system keyring, never in local storage.')).toBeTruthy();
    expect(screen.getByText(/stores protected refresh credentials with the system keyring, labels its data sources/))
      .toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'REPLAY WELCOME & TUTORIAL' }));
    expect(opened).toHaveBeenCalledTimes(1);
    window.removeEventListener(ONBOARDING_OPEN_EVENT, opened);
  });
});

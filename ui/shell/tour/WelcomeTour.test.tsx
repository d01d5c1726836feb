// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ONBOARDING_STORAGE_KEY, openOnboarding } from './onboarding';
import { WelcomeTour } from './WelcomeTour';

beforeEach(() => localStorage.clear());
afterEach(cleanup);

const dialog = () => screen.queryByRole('dialog');
const lit = () => document.querySelectorAll('.welcome-tour-segment.lit').length;

describe('WelcomeTour', () => {
  it('opens on first start and walks the five steps to ENTER ORVELLA', () => {
    render(<WelcomeTour />);
    expect(screen.getByText('A player-built operations companion for New Eden')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'BACK' })).toHaveProperty('disabled', true);
    expect(screen.getByText('1 / 5')).toBeTruthy();
    expect(lit()).toBe(1);

    for (let step = 2; step <= 5; step += 1) fireEvent.click(screen.getByRole('button', { name: 'NEXT' }));
    expect(screen.getByText('5 / 5')).toBeTruthy();
    expect(lit()).toBe(5);
    expect(screen.queryByRole('button', { name: 'NEXT' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'BACK' }));
    expect(screen.getByText('4 / 5')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'NEXT' }));
    fireEvent.click(screen.getByRole('button', { name: 'ENTER ORVELLA' }));
    expect(dialog()).toBeNull();
    expect(localStorage.getItem(ONBOARDING_STORAGE_KEY)).toBe('1');
  });

  it('names the keyring where step 2 describes the credential store', () => {
    render(<WelcomeTour />);
    fireEvent.click(screen.getByRole('button', { name: 'NEXT' }));
    expect(screen.getByText(/protected refresh credentials are stored by the system keyring—not in a plain text file\./))
      .toBeTruthy();
  });

  it('stays closed once completed and reopens at step 1 on the open event', () => {
    localStorage.setItem(ONBOARDING_STORAGE_KEY, '1');
    render(<WelcomeTour />);
    expect(dialog()).toBeNull();

    act(() => openOnboarding());
    fireEvent.click(screen.getByRole('button', { name: 'NEXT' }));
    fireEvent.click(screen.getByRole('button', { name: 'NEXT' }));
    expect(screen.getByText('3 / 5')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Close introduction' }));
    expect(dialog()).toBeNull();

    act(() => openOnboarding());
    expect(screen.getByText('1 / 5')).toBeTruthy();
  });

  it.each([
    ['an older version', '0', true],
    ['text that is no number', 'soon', true],
    ['a later version', '2', false],
  ])('with %s stored the tour due is %s', (_case, stored, due) => {
    localStorage.setItem(ONBOARDING_STORAGE_KEY, stored);
    render(<WelcomeTour />);
    expect(dialog() !== null).toBe(due);
  });

  it('the close button also stores the completed version', () => {
    render(<WelcomeTour />);
    fireEvent.click(screen.getByRole('button', { name: 'Close introduction' }));
    expect(localStorage.getItem(ONBOARDING_STORAGE_KEY)).toBe('1');
  });

  it('is a modal: the page behind is inert, Tab stays inside, focus returns to the opener', () => {
    localStorage.setItem(ONBOARDING_STORAGE_KEY, '1');
    render(
      <div>
        <nav>
          <button type="button" onClick={openOnboarding}>
            REPLAY
          </button>
        </nav>
        <WelcomeTour />
      </div>,
    );
    const opener = screen.getByRole('button', { name: 'REPLAY' });
    opener.focus();
    fireEvent.click(opener);
    expect(dialog()!.getAttribute('aria-modal')).toBe('true');
    expect((document.querySelector('nav') as HTMLElement).inert).toBe(true);
    expect(dialog()!.contains(document.activeElement)).toBe(true);

    // Forward from the last control wraps to the first, backward from the first to the last.
    const close = screen.getByRole('button', { name: 'Close introduction' });
    const next = screen.getByRole('button', { name: 'NEXT' });
    next.focus();
    fireEvent.keyDown(next, { key: 'Tab' });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(close, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(next);

    fireEvent.click(close);
    expect(dialog()).toBeNull();
    expect((document.querySelector('nav') as HTMLElement).inert).toBe(false);
    expect(document.activeElement).toBe(opener);
  });
});

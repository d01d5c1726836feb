// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import { PILOT_STORE_KEY } from '../../core/session/pilotStore';
import { OUTBOX_KEY } from './feedbackOutbox';
import { FeedbackWorkspace } from '.';

const load = vi.hoisted(() => vi.fn<(characterId: string) => Promise<TrainingSnapshot>>());
vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: load }));

const training = (total_sp: number) =>
  ({ skills: { skills: [], total_sp }, queue: [], status: 'LIVE DATA', fetchedAt: '' }) as unknown as TrainingSnapshot;

function connect(characterId: string, characterName: string) {
  localStorage.setItem(PILOT_STORE_KEY, JSON.stringify({ activeCharacterId: characterId, characters: [{ characterId, characterName, scopes: [] }] }));
}
const textbox = (name: RegExp) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const saveButton = () => screen.getByRole('button', { name: 'SAVE FEEDBACK' }) as HTMLButtonElement;

beforeEach(() => {
  localStorage.clear();
  load.mockReset();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('FeedbackWorkspace', () => {
  it('unlocks for an eligible pilot, saves a report and copies it', async () => {
    connect('90000001', 'Aura Vesper');
    load.mockResolvedValue(training(3_725_025));
    const writeText = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new DOMException('no gesture', 'NotAllowedError'));
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    render(<FeedbackWorkspace />);
    expect(screen.getByText('VERIFYING WITH CCP')).toBeTruthy();
    await waitFor(() => expect(screen.getByText('Aura Vesper qualifies with 3,725,025 skill points.')).toBeTruthy());
    expect(load.mock.calls).toEqual([['90000001']]);
    expect(screen.getByText('LIVE DATA')).toBeTruthy();
    expect(screen.queryByText('VERIFY AN ELIGIBLE PILOT TO UNLOCK')).toBeNull();

    fireEvent.change(textbox(/SHORT TITLE/), { target: { value: 'Abcd' } });
    fireEvent.change(textbox(/WHAT HAPPENED/), { target: { value: 'The market list scrolls back to the top.' } });
    expect(saveButton().disabled).toBe(true);
    fireEvent.change(textbox(/SHORT TITLE/), { target: { value: 'Market jumps' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'AREA' }), { target: { value: 'MARKET' } });
    fireEvent.click(saveButton());
    expect(screen.getByRole('status').textContent).toMatch(/saved on this device/);
    expect(textbox(/SHORT TITLE/).value).toBe('');
    expect((screen.getByRole('combobox', { name: 'AREA' }) as HTMLSelectElement).value).toBe('MARKET');
    expect(screen.getByText('BUG · MARKET')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'COPY' }));
    await waitFor(() => expect(screen.getByText('Feedback report copied. It contains no EVE credentials.')).toBeTruthy());
    expect(writeText.mock.calls[0][0]).toMatch(/^## BUG: Market jumps\n/);
    fireEvent.click(screen.getByRole('button', { name: 'COPY SAMPLE' }));
    await waitFor(() => expect(screen.getByText('Clipboard access failed. Focus ORVELLA and try again.')).toBeTruthy());

    fireEvent.click(screen.getByRole('button', { name: 'Delete report' }));
    expect(screen.getByText('No tester reports saved yet')).toBeTruthy();
  });

  it('keeps the typed report when the store refuses the write', async () => {
    connect('90000001', 'Aura Vesper');
    load.mockResolvedValue(training(2_500_000));
    render(<FeedbackWorkspace />);
    await waitFor(() => expect(saveButton().closest('fieldset')?.disabled).toBe(false));
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.change(textbox(/SHORT TITLE/), { target: { value: 'Keep this title' } });
    fireEvent.change(textbox(/WHAT HAPPENED/), { target: { value: 'And keep these details too.' } });
    fireEvent.click(saveButton());
    expect(screen.getByRole('alert').textContent).toMatch(/could not save this report.*Nothing was saved\.$/);
    expect(textbox(/SHORT TITLE/).value).toBe('Keep this title');
    expect(localStorage.getItem(OUTBOX_KEY)).toBeNull();
  });

  it.each([
    ['a pilot below the threshold', () => load.mockResolvedValue(training(799_915)), '1,700,085 more skill points are required. The threshold is 2.5 million.'],
    ['a failed check', () => load.mockRejectedValue(new Error('Add the public CCP Client ID in Settings before loading live EVE data.')), 'Add the public CCP Client ID in Settings before loading live EVE data.'],
  ])('stays locked for %s and still lists saved reports', async (_name, arrange, line) => {
    connect('90000002', 'Kade Orlan');
    localStorage.setItem(OUTBOX_KEY, JSON.stringify([{ id: 'r1', category: 'IDEA', workspace: 'MAP', title: 'Earlier report', createdAt: '2026-12-01T10:00:00.000Z' }]));
    arrange();
    render(<FeedbackWorkspace />);
    await waitFor(() => expect(screen.getByText(line)).toBeTruthy());
    expect(screen.getByText('FEEDBACK LOCKED')).toBeTruthy();
    expect(screen.getByText('VERIFY AN ELIGIBLE PILOT TO UNLOCK')).toBeTruthy();
    expect(saveButton().closest('fieldset')?.disabled).toBe(true);
    expect(screen.getByText('Earlier report')).toBeTruthy();
    expect(screen.getByText('UNAVAILABLE')).toBeTruthy();
  });

  it('asks for a pilot without checking anything', () => {
    render(<FeedbackWorkspace />);
    expect(screen.getByText('Connect an EVE character to qualify.')).toBeTruthy();
    expect(load).not.toHaveBeenCalled();
  });
});

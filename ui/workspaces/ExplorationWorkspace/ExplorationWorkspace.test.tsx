// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SIGNATURES_KEY } from './signatureRecord';
import { ExplorationWorkspace } from '.';

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const stored = () => JSON.parse(localStorage.getItem(SIGNATURES_KEY) ?? 'null');
const textbox = (name: string) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const LOGGED_AT = new Date().toISOString();
const entry = (signatureId: string, group: string, fields: Record<string, unknown> = {}) => ({
  id: `s-${signatureId}`, signatureId, system: 'Hek', group, siteName: '', scanStrength: '', notes: '', bookmarked: false,
  loggedAt: LOGGED_AT, ...fields,
});
const block = (signatures: unknown[]) => JSON.stringify({ format: 'orvella-signatures-v1', exportedAt: '2026-12-15T00:00:00.000Z', signatures });
const rowTitles = () => Array.from(document.querySelectorAll('.signature-row h3')).map((title) => title.textContent);

describe('ExplorationWorkspace', () => {
  it('stores and shows a lower-case signature ID upper-cased, with no scan strength said plainly', () => {
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    fireEvent.change(textbox('SIGNATURE ID'), { target: { value: 'abc-123' } });
    expect(textbox('SIGNATURE ID').value).toBe('ABC-123');
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE SIGNATURE' }));
    expect(stored()[0]).toMatchObject({ signatureId: 'ABC-123', system: 'Brapelille', group: 'UNKNOWN', bookmarked: false });
    expect(rowTitles()).toEqual(['ABC-123 · Unresolved signature']);
    expect(screen.getByText('Brapelille · UNKNOWN · No scan strength')).toBeTruthy();
    expect(textbox('SIGNATURE ID').value).toBe('');
  });

  it('imports the valid entries of a pasted block ahead of the log and survives hostile fields', () => {
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([entry('OLD-001', 'GAS'), entry('X', 'DATA', { id: 'seed-sig' })]));
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    expect(stored().map((record: { id: string }) => record.id)).toEqual(['s-OLD-001']);
    const paste = textbox('SHARE BLOCK');
    const importButton = screen.getByRole('button', { name: 'IMPORT SHARED LOG' }) as HTMLButtonElement;
    expect(importButton.disabled).toBe(true);
    fireEvent.change(paste, {
      target: { value: block([entry('NEW-001', 'RELIC', { siteName: 'Ruins' }), entry('NEW-002', 'MINING'), entry('NEW-003', 'WORMHOLE', { siteName: {} })]) },
    });
    fireEvent.click(importButton);
    expect(screen.getByText('2 shared signatures imported as MANUAL data.')).toBeTruthy();
    expect(paste.value).toBe('');
    expect(rowTitles()).toEqual(['NEW-001 · Ruins', 'NEW-003 · Unresolved signature', 'OLD-001 · Unresolved signature']);
    expect(document.querySelector('.signature-marker.relic')).toBeTruthy();
    cleanup();
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    expect(screen.getByRole('heading', { name: '3 signatures' })).toBeTruthy();
  });

  it('refuses an invalid block and keeps everything as it was', () => {
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    fireEvent.change(textbox('SHARE BLOCK'), { target: { value: block([entry('A', 'DATA')]).replace('orvella', 'ORVELLA') } });
    fireEvent.click(screen.getByRole('button', { name: 'IMPORT SHARED LOG' }));
    expect(screen.getByRole('alert').textContent).toBe('That is not a valid ORVELLA signature share block.');
    expect(textbox('SHARE BLOCK').value).not.toBe('');
    expect(stored()).toEqual([]);
  });

  it('keeps the typed signature and the paste when the store refuses the write', () => {
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.change(textbox('SIGNATURE ID'), { target: { value: 'KEP-100' } });
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE SIGNATURE' }));
    expect(textbox('SIGNATURE ID').value).toBe('KEP-100');
    expect(screen.getByRole('heading', { name: '0 signatures' })).toBeTruthy();
    fireEvent.change(textbox('SHARE BLOCK'), { target: { value: block([entry('A-1', 'DATA')]) } });
    fireEvent.click(screen.getByRole('button', { name: 'IMPORT SHARED LOG' }));
    expect(screen.getAllByRole('alert').map((line) => line.textContent)).toEqual([
      'ORVELLA could not save the signature: local storage on this device is full or unavailable. Nothing was saved.',
      'ORVELLA could not save the shared signatures: local storage on this device is full or unavailable. Nothing was saved.',
    ]);
    expect(textbox('SHARE BLOCK').value).not.toBe('');
  });

  it('copies the log as a block and says so, or says the clipboard refused', async () => {
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([entry('ONE-001', 'DATA')]));
    const writeText = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new DOMException('no gesture', 'NotAllowedError'));
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: 'COPY SHARE BLOCK' }));
    await waitFor(() => expect(screen.getByText('1 signature copied for sharing.')).toBeTruthy());
    expect(JSON.parse(writeText.mock.calls[0][0]).signatures).toEqual([entry('ONE-001', 'DATA')]);
    fireEvent.click(screen.getByRole('button', { name: 'COPY SHARE BLOCK' }));
    await waitFor(() => expect(screen.getByText('Clipboard access failed. Focus ORVELLA and try again.')).toBeTruthy());
  });

  it('takes the probe scanner’s copy into the form’s system and says what it did', () => {
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([entry('ABC-123', 'UNKNOWN', { system: 'Hek' })]));
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    fireEvent.change(textbox('SYSTEM'), { target: { value: 'Hek' } });
    expect(screen.getByText('Probe-scanner rows are logged in Hek, the form’s SYSTEM.')).toBeTruthy();
    fireEvent.change(textbox('SHARE BLOCK'), {
      target: {
        value: ['ABC-123\tCosmic Signature\tData Site\tUnsecured Frontier Server\t100.0%\t4.32 AU',
          'XYZ-789\tCosmic Signature\t\t\t0.0%\t12 AU', 'QQQ-111\tCosmic Anomaly\tCombat Site\tGuristas Hideaway\t100.0%\t3 AU'].join('\n'),
      },
    });
    fireEvent.click(screen.getByRole('button', { name: 'IMPORT PROBE SCAN' }));
    expect(screen.getByRole('status').textContent).toBe('Hek: 1 signature added, 1 updated, 1 line skipped (1 cosmic anomaly).');
    expect(rowTitles()).toEqual(['XYZ-789 · Unresolved signature', 'ABC-123 · Unsecured Frontier Server']);
    expect(textbox('SHARE BLOCK').value).toBe('');
    expect(screen.getByRole('button', { name: 'IMPORT SHARED LOG' })).toBeTruthy();
  });

  it('edits a signature, deletes a whole system at once and puts it back with UNDO; old ones are marked stale', () => {
    const old = new Date(Date.now() - 4 * 86_400_000).toISOString();
    localStorage.setItem(SIGNATURES_KEY, JSON.stringify([
      entry('AAA-001', 'DATA', { system: 'Hek' }), entry('BBB-002', 'GAS', { system: 'Amarr', loggedAt: old }), entry('CCC-003', 'RELIC', { system: 'hek' }),
    ]));
    render(<ExplorationWorkspace onOpenWormholes={() => undefined} />);
    expect(screen.getByText('1 older than 3 days, marked STALE: the site may have despawned.')).toBeTruthy();
    expect(document.querySelector('.signature-row.stale h3')?.textContent).toBe('BBB-002 · Unresolved signature');

    fireEvent.click(screen.getByRole('button', { name: 'EDIT AAA-001' }));
    fireEvent.change(textbox('SITE NAME'), { target: { value: 'Local Angel Data Processing Center' } });
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE CHANGES' }));
    expect(rowTitles()[0]).toBe('AAA-001 · Local Angel Data Processing Center');
    expect(stored()[0]).toMatchObject({ id: 's-AAA-001', loggedAt: LOGGED_AT });

    fireEvent.change(screen.getByRole('combobox', { name: 'FILTER SYSTEM' }), { target: { value: 'hek' } });
    expect(rowTitles()).toEqual(['AAA-001 · Local Angel Data Processing Center', 'CCC-003 · Unresolved signature']);
    fireEvent.click(screen.getByRole('button', { name: 'DELETE ALL 2 IN HEK' }));
    expect(rowTitles()).toEqual(['BBB-002 · Unresolved signature']);
    expect(stored().map((record: { id: string }) => record.id)).toEqual(['s-BBB-002']);
    expect(screen.getByRole('status').textContent).toBe('2 signatures in Hek deleted.UNDO');
    fireEvent.click(screen.getByRole('button', { name: 'UNDO' }));
    expect(stored().map((record: { id: string }) => record.id)).toEqual(['s-AAA-001', 's-BBB-002', 's-CCC-003']);
    expect(screen.getByRole('heading', { name: '3 signatures' })).toBeTruthy();
  });
});

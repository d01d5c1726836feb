// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { WORMHOLES_KEY } from './wormholeConnection';
import { WormholesWorkspace } from '.';

beforeEach(() => localStorage.clear());
afterEach(cleanup);

const textbox = (name: string) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const save = () => fireEvent.submit(screen.getByRole('button', { name: 'SAVE CONNECTION' }));

describe('WormholesWorkspace', () => {
  it('logs a connection first, ignores a blank destination and resets the form', () => {
    render(<WormholesWorkspace />);
    expect(screen.getByText('No wormhole connections logged yet.')).toBeTruthy();
    fireEvent.change(textbox('DESTINATION'), { target: { value: '  ' } });
    save();
    expect(JSON.parse(localStorage.getItem(WORMHOLES_KEY)!)).toEqual([]);

    fireEvent.change(textbox('DESTINATION'), { target: { value: 'J123456' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'MASS' }), { target: { value: 'Reduced' } });
    fireEvent.click(screen.getByRole('checkbox', { name: 'BOOKMARK CREATED' }));
    save();
    const [connection] = JSON.parse(localStorage.getItem(WORMHOLES_KEY)!);
    expect(connection).toMatchObject({ origin: 'Brapelille', destination: 'J123456', lifetime: 'Stable', mass: 'Reduced', bookmarkCreated: true });
    expect(connection.discoveredAt).not.toBe('');
    expect(screen.getByRole('heading', { name: '1 wormhole' })).toBeTruthy();
    expect(screen.getByText('Brapelille → J123456')).toBeTruthy();
    expect(screen.getByText(`Stable lifetime · Reduced mass · ${connection.discoveredAt}`)).toBeTruthy();
    expect(textbox('DESTINATION').value).toBe('');
    expect((screen.getByRole('checkbox', { name: 'BOOKMARK CREATED' }) as HTMLInputElement).checked).toBe(false);
  });

  it('filters, edits a connection in place and deletes one with UNDO', () => {
    localStorage.setItem(WORMHOLES_KEY, JSON.stringify(['J100001', 'J100002', 'J100003'].map((destination, index) => ({
      id: `w${index}`, origin: 'Hek', destination, lifetime: index === 2 ? 'Critical' : 'Stable', mass: 'Stable',
      discoveredAt: 'yesterday', notes: '', bookmarkCreated: false,
    }))));
    render(<WormholesWorkspace />);
    const routes = () => Array.from(document.querySelectorAll('.wormhole-row h3')).map((title) => title.textContent);
    fireEvent.change(screen.getByRole('combobox', { name: 'FILTER LIFETIME' }), { target: { value: 'Critical' } });
    expect(routes()).toEqual(['Hek → J100003']);
    fireEvent.change(screen.getByRole('combobox', { name: 'FILTER LIFETIME' }), { target: { value: 'ALL LIFETIMES' } });
    fireEvent.change(screen.getByRole('searchbox', { name: 'FILTER CONNECTIONS' }), { target: { value: 'j100002' } });
    expect(routes()).toEqual(['Hek → J100002']);
    fireEvent.change(screen.getByRole('searchbox', { name: 'FILTER CONNECTIONS' }), { target: { value: '' } });

    fireEvent.click(screen.getByRole('button', { name: 'EDIT Hek → J100002' }));
    fireEvent.change(screen.getByRole('combobox', { name: 'MASS' }), { target: { value: 'Critical' } });
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE CHANGES' }));
    expect(JSON.parse(localStorage.getItem(WORMHOLES_KEY)!)[1]).toMatchObject({ id: 'w1', mass: 'Critical', discoveredAt: 'yesterday' });

    fireEvent.click(screen.getByRole('button', { name: 'DELETE Hek → J100001' }));
    expect(routes()).toEqual(['Hek → J100002', 'Hek → J100003']);
    expect(screen.getByRole('status').textContent).toBe('Wormhole Hek → J100001 deleted.UNDO');
    fireEvent.click(screen.getByRole('button', { name: 'UNDO' }));
    expect(routes()).toEqual(['Hek → J100001', 'Hek → J100002', 'Hek → J100003']);
  });
});

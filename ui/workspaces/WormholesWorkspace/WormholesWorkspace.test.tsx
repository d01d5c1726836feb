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
});

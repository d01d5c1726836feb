// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { installFakeHost, type FakeHost } from '../../core/host/fakeHost';
import { assetTableFromRows } from '../../core/esi/assetTable';

const loadAssetSnapshot = vi.fn();
vi.mock('../../core/esi/characterSync', () => ({ loadAssetSnapshot: (id: string) => loadAssetSnapshot(id) }));
vi.mock('../../core/session/hostAccess', () => ({ ensureCharacterAccess: async () => undefined }));

const { AssetsWorkspace } = await import('./AssetsWorkspace');

const PILOT = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const DODIXIE = 60011866;
const row = (item_id: number, type_id: number, location_id: number, location_type = 'station') =>
  ({ item_id, type_id, location_id, location_type, location_flag: 'Hangar', is_singleton: false, quantity: 2 });
const snapshot = {
  table: assetTableFromRows([row(1, 34, DODIXIE), row(2, 98100, DODIXIE), row(3, 98199, DODIXIE), row(4, 24692, DODIXIE)]),
  ownedShips: [{ ...row(4, 24692, DODIXIE), name: 'Abaddon' }],
  status: 'LIVE DATA',
  fetchedAt: '2026-12-15T16:00:00.000Z',
};
const gateway = (status: number, body: unknown) => ({
  status, body: JSON.stringify(body), etag: null, expires: null, retryAfter: null, errorLimitRemaining: null, pages: null,
});

describe('AssetsWorkspace', () => {
  let host: FakeHost;
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem('orvella.eve-connection.v1', JSON.stringify({ characters: [PILOT], activeCharacterId: PILOT.characterId }));
    host = installFakeHost();
    host.handle('fetch_eve_esi', ({ path }) => {
      if (path === `/v2/universe/stations/${DODIXIE}/`) {
        return gateway(200, { name: 'Dodixie IX - Moon 20 - Federation Navy Assembly Plant', system_id: 30002659 });
      }
      if (path === '/v3/universe/types/98100/') return gateway(200, { name: 'Frontier Survey Cache' });
      if (path === '/v1/markets/prices/') return gateway(200, [{ type_id: 34, average_price: 5 }, { type_id: 24692, adjusted_price: 250_000_000 }]);
      return gateway(404, { error: 'Not found' });
    });
    loadAssetSnapshot.mockReset();
  });
  afterEach(() => {
    cleanup();
    host.restore();
  });

  it('without a pilot asks to connect one', () => {
    localStorage.removeItem('orvella.eve-connection.v1');
    render(<AssetsWorkspace onOpenShipLibrary={() => undefined} />);
    expect(screen.getByText('Connect an EVE character in Settings to see authorized assets.')).toBeTruthy();
    expect(loadAssetSnapshot).not.toHaveBeenCalled();
  });

  it('shows the reader\'s own message when the assets cannot be read', async () => {
    loadAssetSnapshot.mockRejectedValue(new Error('CCP assets are unavailable and no saved asset response exists.'));
    render(<AssetsWorkspace onOpenShipLibrary={() => undefined} />);
    expect(await screen.findByText('Assets unavailable')).toBeTruthy();
    expect(screen.getByText('CCP assets are unavailable and no saved asset response exists.')).toBeTruthy();
    expect(screen.getAllByText('—')).toHaveLength(3);
  });

  it('names an ESI-only type on opening and never asks again for one ESI does not know', async () => {
    loadAssetSnapshot.mockResolvedValue(snapshot);
    render(<AssetsWorkspace onOpenShipLibrary={() => undefined} />);
    const inventory = await screen.findByTestId('inventory-scroll');
    const header = await within(inventory).findByRole('button', { name: /Dodixie IX - Moon 20/ });
    await new Promise((resolve) => setTimeout(resolve, 50)); // the type-name table
    fireEvent.click(header);
    expect(await within(inventory).findByText('Frontier Survey Cache')).toBeTruthy();
    expect(within(inventory).getByText('TYPE 98199')).toBeTruthy();
    const typeReads = () => host.calls.filter((call) => String(call.args.path).startsWith('/v3/universe/types/')).length;
    expect(typeReads()).toBe(2);
    fireEvent.click(header);
    fireEvent.click(header);
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(typeReads()).toBe(2);
  });

  it('shows the Badger under its station by its given name, with the path and what the place is worth', async () => {
    const BADGER = 1060000000001;
    loadAssetSnapshot.mockResolvedValue({
      ...snapshot,
      table: assetTableFromRows([
        { ...row(BADGER, 648, DODIXIE), is_singleton: true, quantity: 1 },
        { ...row(1060000000009, 34, BADGER, 'item'), location_flag: 'Cargo', quantity: 100 },
      ]),
    });
    host.handle('post_eve_esi', (args) => {
      const { path, characterId, itemIds } = args;
      expect(path).toBe('/v1/characters/90000001/assets/names/');
      expect(characterId).toBe('90000001');
      expect(args).not.toHaveProperty('accessToken');
      expect(itemIds).toEqual([BADGER]);
      return gateway(200, [{ item_id: BADGER, name: "Rook's Mule" }]);
    });
    render(<AssetsWorkspace onOpenShipLibrary={() => undefined} />);
    const inventory = await screen.findByTestId('inventory-scroll');
    const header = await within(inventory).findByRole('button', { name: /Dodixie IX - Moon 20.*2 RECORDS.*≈ 500 ISK · 1 NO PRICE/ });
    fireEvent.click(header);
    expect(await within(inventory).findByText("Rook's Mule")).toBeTruthy();
    expect(within(inventory).getByText(/Rook's Mule › Cargo · TYPE 34/)).toBeTruthy();
    expect(screen.getByTestId('total-value').textContent).toBe('≈ 500 ISK');
    expect(screen.getByTestId('unpriced-records').textContent).toBe('1 NO PRICE');
    expect(screen.getByTestId('value-source').textContent).toMatch(/^CCP ESI average prices · LIVE DATA · /);
  });

  it('ignores an answer that arrives after the view closed', async () => {
    let answer!: (value: unknown) => void;
    loadAssetSnapshot.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const view = render(<AssetsWorkspace onOpenShipLibrary={() => undefined} />);
    view.unmount();
    await act(async () => answer(snapshot));
    expect(host.calls).toEqual([]); // no station lookups for a closed view
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });
});

// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { installFakeHost, type FakeHost } from '../../core/host/fakeHost';
import { MarketWorkspace } from './MarketWorkspace';

const order = (is_buy_order: boolean, price: number, volume_remain: number) => ({ is_buy_order, price, volume_remain });
const reply = (body: unknown, pages = '1') => ({ status: 200, body: JSON.stringify(body), etag: null, expires: null, retryAfter: null, errorLimitRemaining: null, pages });

describe('MarketWorkspace', () => {
  let host: FakeHost;
  let pending: { path: string; answer: (value: unknown) => void }[];
  beforeEach(() => {
    localStorage.clear();
    pending = [];
    host = installFakeHost();
    host.handle('fetch_eve_esi', ({ path }) => new Promise((answer) => pending.push({ path: String(path), answer })));
  });
  afterEach(() => {
    cleanup();
    host.restore();
  });

  it('opens on a preferred market that is no hub as Dodixie, and drops a late answer for the old region', async () => {
    localStorage.setItem('orvella.preferences.v1', JSON.stringify({ preferredMarket: 'Nowhere' }));
    render(<MarketWorkspace />);
    expect((screen.getByLabelText('REGION') as HTMLSelectElement).value).toBe('Dodixie');
    await screen.findByDisplayValue('Tritanium');
    expect(pending[0].path).toBe('/v1/markets/10000032/orders/?order_type=all&type_id=34');
    expect(screen.getByRole('button', { name: /REFRESHING…/ })).toBeTruthy();

    fireEvent.change(screen.getByLabelText('REGION'), { target: { value: 'Jita' } });
    const jita = pending.find((request) => request.path.includes('/10000002/'));
    expect(jita).toBeDefined();
    await act(async () => jita!.answer(reply([order(false, 4.05, 800000), order(true, 4.01, 500000)])));
    await screen.findByText('4.05 ISK', { selector: 'strong' });
    expect(screen.getByRole('button', { name: /^REFRESH$/ })).toBeTruthy();

    // Dodixie's answer arrives last: it must not replace Jita's prices.
    await act(async () => pending[0].answer(reply([order(false, 4.4, 600000)])));
    expect(screen.getByText('4.05 ISK', { selector: 'strong' })).toBeTruthy();
    expect(screen.getByText('The Forge · Region 10000002')).toBeTruthy();
  });

  it('shows "NO BUY ORDERS" beside a normal sell side', async () => {
    render(<MarketWorkspace />);
    await screen.findByDisplayValue('Tritanium');
    await act(async () => pending[0].answer(reply([order(false, 1580, 5200)])));
    await screen.findByText('NO BUY ORDERS');
    expect(screen.getByText('0 units requested')).toBeTruthy();
    expect(screen.getByText('No buy orders returned.')).toBeTruthy();
    expect(screen.getByText('1,580 ISK', { selector: 'strong' })).toBeTruthy();
    expect(screen.queryByRole('note')).toBeNull();
  });

  it('says so when the book has more pages than it reads', async () => {
    render(<MarketWorkspace />);
    await screen.findByDisplayValue('Tritanium');
    for (let page = 1; page <= 20; page += 1) {
      await act(async () => pending[page - 1].answer(reply([order(false, 100 - page, 10)], '34')));
    }
    await screen.findByText('80 ISK', { selector: 'strong' });
    expect(pending).toHaveLength(20);
    expect(screen.getByRole('note').textContent).toBe(
      'CCP ESI lists 34 pages of orders for this item; ORVELLA read the first 20, so better prices may sit in the rest.',
    );
  });
});

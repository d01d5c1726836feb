// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../core/host/fakeHost';
import { OutsideLink } from './OutsideLink';

const PAGE = 'https://zkillboard.com/system/30000142/';
let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
});
afterEach(() => {
  cleanup();
  host.restore();
});

describe('OutsideLink', () => {
  it('opens the page through the host, never inside the view, and says so when it cannot', async () => {
    host.handle('plugin:opener|open_url', () => undefined);
    render(<OutsideLink href={PAGE}>VIEW SOURCE</OutsideLink>);
    const link = screen.getByRole('link', { name: 'VIEW SOURCE' });
    expect(link.getAttribute('target')).toBe('_blank');
    expect(fireEvent.click(link)).toBe(false);
    await act(async () => undefined);
    expect(host.calls.map((call) => [call.cmd, call.args])).toEqual([['plugin:opener|open_url', { url: PAGE }]]);
    expect(screen.queryByRole('alert')).toBeNull();

    host.handle('plugin:opener|open_url', () => {
      throw new Error('ORVELLA could not open that address.');
    });
    fireEvent.click(link);
    await act(async () => undefined);
    expect(screen.getByRole('alert').textContent).toBe(` ORVELLA could not open the page. Visit ${PAGE} in your browser.`);
  });
});

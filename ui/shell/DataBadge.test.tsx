// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { DataBadge } from './DataBadge';

afterEach(cleanup);

describe('DataBadge', () => {
  it.each([
    ['COMMUNITY DATA', 'community-data', 'COMMUNITY DATA'],
    ['LIVE DATA', 'live-data', 'LIVE DATA'],
    [undefined, 'unavailable', 'UNAVAILABLE'],
    // A word without a rule of its own keeps only the base class styling (amber).
    ['ESTIMATED', 'estimated', 'ESTIMATED'],
    ['SOME NEW WORD', 'some-new word', 'SOME NEW WORD'],
  ])('status %s gets class %s', (status, className, text) => {
    const { container } = render(<DataBadge status={status} />);
    const badge = container.firstElementChild as HTMLElement;
    expect(badge.className).toBe(`data-badge ${className}`);
    expect(badge.textContent).toBe(text);
    expect(badge.querySelector('.data-badge-dot')).not.toBeNull();
  });
});

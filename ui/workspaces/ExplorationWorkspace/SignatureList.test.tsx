// @vitest-environment jsdom
import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SignatureList } from './SignatureList';
import type { SignatureRecord } from './signatureRecord';

afterEach(cleanup);

const record = (index: number): SignatureRecord => ({
  id: `id-${index}`, signatureId: `S-${index}`, system: 'Hek', group: 'DATA', siteName: '', scanStrength: '', notes: '', bookmarked: false,
  loggedAt: '2026-12-15T12:00:00.000Z',
});
const props = { now: Date.parse('2026-12-15T12:00:00.000Z'), onEdit: () => undefined, onDelete: () => undefined };

describe('a long log', () => {
  it('keeps only the rows near the view in the page, newest first, however long the log', () => {
    const log = Array.from({ length: 10_000 }, (_, index) => record(index));
    const { container, rerender } = render(<SignatureList signatures={log} {...props} />);
    const rows = () => [...container.querySelectorAll('.signature-row h3')].map((title) => title.textContent);
    expect(rows().length).toBeLessThanOrEqual(40);
    expect(rows()[0]).toBe('S-0 · Unresolved signature');
    const scroller = container.querySelector('.windowed-scroll') as HTMLElement;
    scroller.scrollTop = 76 * 5_000;
    fireEvent.scroll(scroller);
    expect(rows().length).toBeLessThanOrEqual(40);
    expect(rows()).toContain('S-5000 · Unresolved signature');
    rerender(<SignatureList signatures={[record(-1), ...log]} {...props} />);
    scroller.scrollTop = 0;
    fireEvent.scroll(scroller);
    expect(rows()[0]).toBe('S--1 · Unresolved signature');
  });
});

// @vitest-environment jsdom
import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { SignatureList } from './SignatureList';
import type { SignatureRecord } from './signatureRecord';

afterEach(cleanup);

const record = (index: number): SignatureRecord => ({
  id: `id-${index}`, signatureId: `S-${index}`, system: 'Hek', group: 'DATA', siteName: '', scanStrength: '', notes: '', bookmarked: false,
});

describe('a long log', () => {
  it('draws its first rows at once and the rest in steps, newest first', async () => {
    const log = Array.from({ length: 1000 }, (_, index) => record(index));
    const { container, rerender } = render(<SignatureList signatures={log} />);
    const rows = () => container.querySelectorAll('.signature-row');
    expect(rows().length).toBe(150);
    await waitFor(() => expect(rows().length).toBe(1000), { timeout: 10_000 });
    rerender(<SignatureList signatures={[record(-1), ...log]} />);
    await waitFor(() => expect(rows().length).toBe(1001), { timeout: 10_000 });
    expect(rows()[0].textContent).toContain('S--1');
  });
});

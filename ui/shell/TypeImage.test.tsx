// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { TypeImage, typeImageFallbackText } from './TypeImage';
import { formatCompactNumber } from './compactNumber';

afterEach(cleanup);

describe('TypeImage', () => {
  it('asks the image server for the kind and default size, lazily', () => {
    render(<TypeImage typeId={24692} name="Abaddon" kind="render" fallback="AB" />);
    const img = screen.getByAltText('Abaddon render');
    expect(img.getAttribute('src')).toMatch(/\/types\/24692\/render\?size=128$/);
    expect(img.getAttribute('loading')).toBe('lazy');
    expect(img.className).toBe('eve-type-image render');
  });

  it('keeps the fallback box once the picture fails', () => {
    render(<TypeImage typeId={482} name="Miner II" fallback="MI" />);
    fireEvent.error(screen.getByAltText('Miner II icon'));
    const box = screen.getByRole('img', { name: 'Miner II image unavailable' });
    expect(box.textContent).toBe('MI');
    expect(box.className).toBe('eve-type-image icon fallback');
  });

  it('never builds an address from an ID that is not a positive integer', () => {
    render(<TypeImage typeId={Number.NaN} name="Odd" fallback="OD" />);
    expect(screen.getByRole('img', { name: 'Odd image unavailable' })).toBeTruthy();
  });

  it('derives the fallback text from the name', () => {
    expect(typeImageFallbackText('abaddon')).toBe('AB');
    expect(typeImageFallbackText('')).toBe('?');
  });
});

describe('formatCompactNumber', () => {
  it.each([
    [740, '740'],
    [470000, '470K'],
    [103200000, '103.2M'],
    [1234, '1.2K'],
    [Number.NaN, 'UNAVAILABLE'],
  ])('%s reads %s', (value, text) => {
    expect(formatCompactNumber(value)).toBe(text);
  });
});

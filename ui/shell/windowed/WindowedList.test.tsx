// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { WindowedList } from './WindowedList';

const key = (index: number) => `line-${index}`;
const draw = (index: number) => `Line ${index}`;

describe('WindowedList', () => {
  afterEach(cleanup);

  it('keeps only the lines near the view in the page, whatever the count, and follows the scroll', () => {
    render(<WindowedList count={100_000} lineHeight={50} maxHeight={500} lineKey={key} renderLine={draw} testId="list" />);
    const list = screen.getByTestId('list');
    expect(list.style.height).toBe('500px');
    expect((list.firstElementChild as HTMLElement).style.height).toBe('5000000px');
    const drawn = () => [...list.querySelectorAll('.windowed-line')].map((line) => line.textContent);
    expect(drawn().length).toBeLessThanOrEqual(30);
    expect(drawn()[0]).toBe('Line 0');
    list.scrollTop = 50 * 50_000;
    fireEvent.scroll(list);
    expect(drawn().length).toBeLessThanOrEqual(30);
    expect(drawn()).toContain('Line 50000');
    expect(drawn()).not.toContain('Line 0');
  });

  it('is as tall as its lines when they fit', () => {
    render(<WindowedList count={3} lineHeight={40} lineKey={key} renderLine={draw} testId="list" />);
    expect(screen.getByTestId('list').style.height).toBe('120px');
    expect(screen.getAllByRole('listitem')).toHaveLength(3);
  });
});

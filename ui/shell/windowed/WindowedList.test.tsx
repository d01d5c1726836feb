// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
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

// jsdom lays nothing out: lines report the heights a test gives them, and a
// stand-in ResizeObserver reports the lines the list watches when asked.
class WatchingObserver {
  static last: WatchingObserver | undefined;
  watched = new Set<Element>();
  constructor(private readonly report: (entries: { target: Element }[]) => void) {
    WatchingObserver.last = this;
  }
  observe(element: Element) {
    this.watched.add(element);
  }
  unobserve(element: Element) {
    this.watched.delete(element);
  }
  disconnect() {
    this.watched.clear();
  }
  reportAll() {
    act(() => this.report([...this.watched].map((target) => ({ target }))));
  }
}

describe('WindowedList with lines of their own heights', () => {
  const heights = new Map<string, number>();
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    heights.clear();
  });

  function renderMeasured(count: number) {
    vi.stubGlobal('ResizeObserver', WatchingObserver);
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return heights.get(this.dataset.lineKey ?? '') ?? 0;
    });
    render(<WindowedList measured count={count} lineHeight={50} maxHeight={500} lineKey={key} renderLine={draw} testId="list" />);
    const list = screen.getByTestId('list');
    const tops = () => Object.fromEntries([...list.querySelectorAll<HTMLElement>('.windowed-line')].map((line) => [line.textContent, line.style.top]));
    return { list, tops, observer: WatchingObserver.last! };
  }

  it('places each drawn line below the ones before it as measured, the rest as estimated', () => {
    const { list, tops, observer } = renderMeasured(1000);
    expect(tops()['Line 2']).toBe('100px');
    heights.set('line-0', 120).set('line-1', 30);
    observer.reportAll();
    expect([tops()['Line 1'], tops()['Line 2'], tops()['Line 3']]).toEqual(['120px', '150px', '200px']);
    expect((list.firstElementChild as HTMLElement).style.height).toBe(`${120 + 30 + 998 * 50}px`);
  });

  it('keeps the view in place when lines above it turn out taller, and watches only the lines in the page', () => {
    const { list, observer } = renderMeasured(1000);
    list.scrollTop = 50 * 500;
    fireEvent.scroll(list);
    const drawnLines = [...list.querySelectorAll('.windowed-line')];
    expect([...observer.watched]).toEqual(drawnLines);
    expect(drawnLines.length).toBeLessThanOrEqual(30);
    // Lines 494-499 are drawn above the view: 20 px taller each.
    for (let index = 494; index < 500; index += 1) heights.set(key(index), 70);
    observer.reportAll();
    expect(list.scrollTop).toBe(50 * 500 + 6 * 20);
    expect(screen.getByText('Line 500').style.top).toBe(`${50 * 500 + 6 * 20}px`);
  });
});

// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { Suspense } from 'react';
import { afterEach, expect, it } from 'vitest';
import { preloadableView } from './preloadableView';

afterEach(cleanup);

const text = ({ text }: { text: string }) => <p>{text}</p>;

it('shows the fallback while loading on first use, and none when loaded ahead', async () => {
  const Lazy = preloadableView(async () => text);
  render(<Suspense fallback={<p>loading</p>}><Lazy text="ready" /></Suspense>);
  expect(screen.getByText('loading')).toBeTruthy();
  expect(await screen.findByText('ready')).toBeTruthy();
  cleanup();

  const Ahead = preloadableView(async () => text);
  expect(Ahead.isLoaded()).toBe(false);
  await Ahead.preload();
  expect(Ahead.isLoaded()).toBe(true);
  render(<Suspense fallback={<p>loading</p>}><Ahead text="at once" /></Suspense>);
  expect(screen.getByText('at once')).toBeTruthy();
});

it('tries a failed load again on the next preload', async () => {
  let calls = 0;
  const Flaky = preloadableView(async () => {
    calls += 1;
    if (calls === 1) throw new Error('offline');
    return text;
  });
  await expect(Flaky.preload()).rejects.toThrow('offline');
  await Flaky.preload();
  render(<Suspense fallback={<p>loading</p>}><Flaky text="second try" /></Suspense>);
  expect(screen.getByText('second try')).toBeTruthy();
});

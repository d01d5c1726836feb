// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { MarketPriceContext } from '../../core/esi/marketPrices';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { placeholderContext, readPricePair } from './priceContexts';

function deferred() {
  let resolve!: (value: MarketPriceContext) => void;
  const promise = new Promise<MarketPriceContext>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

describe('price pairs', () => {
  it('asks for both at once and answers only when both are in', async () => {
    const pending = new Map<number, ReturnType<typeof deferred>>();
    const read = (typeId: number) => {
      const wait = deferred();
      pending.set(typeId, wait);
      return wait.promise;
    };
    let answered: number[] | undefined;
    const pair = readPricePair(read, [1230, 1228], 10000032).then((both) => (answered = both.map((c) => c.typeId)));
    expect([...pending.keys()]).toEqual([1230, 1228]);
    pending.get(1228)!.resolve(placeholderContext(1228, 10000032));
    await Promise.resolve();
    expect(answered).toBeUndefined(); // half a pair is never shown
    pending.get(1230)!.resolve(placeholderContext(1230, 10000032));
    await pair;
    expect(answered).toEqual([1230, 1228]);
  });

  it('as MINING reads them: a pair for an earlier selection that ends last is dropped, and nothing lands after closing', async () => {
    const pending = new Map<number, ReturnType<typeof deferred>>();
    const read = (typeId: number) => {
      const wait = deferred();
      pending.set(typeId, wait);
      return wait.promise;
    };
    const delivered: number[][] = [];
    const { rerender, unmount } = renderHook(({ key }) =>
      useKeyedRepeatingRead(
        key,
        (selection) => {
          const [first, second] = selection.split(':').map(Number);
          return readPricePair(read, [first, second], 10000032);
        },
        (pair) => delivered.push(pair.map((c) => c.typeId)),
        () => undefined,
      ),
      { initialProps: { key: '1230:1228' } },
    );
    const firstWaits = [pending.get(1230)!, pending.get(1228)!];
    rerender({ key: '28627:16264' });
    await act(async () => {
      pending.get(28627)!.resolve(placeholderContext(28627, 10000032));
      pending.get(16264)!.resolve(placeholderContext(16264, 10000032));
    });
    await act(async () => {
      firstWaits[0].resolve(placeholderContext(1230, 10000032));
      firstWaits[1].resolve(placeholderContext(1228, 10000032));
    });
    expect(delivered).toEqual([[28627, 16264]]);

    rerender({ key: '1230:1228' });
    const late = [pending.get(1230)!, pending.get(1228)!];
    unmount();
    await act(async () => late.forEach((wait, index) => wait.resolve(placeholderContext([1230, 1228][index], 10000032))));
    expect(delivered).toEqual([[28627, 16264]]);
  });
});

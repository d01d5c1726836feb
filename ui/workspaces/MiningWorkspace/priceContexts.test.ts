import { describe, expect, it } from 'vitest';
import type { MarketPriceContext } from '../../core/esi/marketPrices';
import { createPairRequester, placeholderContext } from './priceContexts';

function deferred() {
  let resolve!: (value: MarketPriceContext) => void;
  const promise = new Promise<MarketPriceContext>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

describe('price pair requests', () => {
  it('delivers both answers together and drops an older request that ends last', async () => {
    const pending = new Map<number, ReturnType<typeof deferred>>();
    const requester = createPairRequester((typeId) => {
      const wait = deferred();
      pending.set(typeId, wait);
      return wait.promise;
    });
    const delivered: number[][] = [];
    const first = requester.request([1230, 1228], 10000032, (pair) => delivered.push(pair.map((c) => c.typeId)));
    const firstWaits = [pending.get(1230)!, pending.get(1228)!];
    const second = requester.request([28627, 16264], 10000032, (pair) => delivered.push(pair.map((c) => c.typeId)));
    pending.get(28627)!.resolve(placeholderContext(28627, 10000032));
    expect(delivered).toEqual([]); // half a pair is never shown
    pending.get(16264)!.resolve(placeholderContext(16264, 10000032));
    await second;
    firstWaits[0].resolve(placeholderContext(1230, 10000032));
    firstWaits[1].resolve(placeholderContext(1228, 10000032));
    await first;
    expect(delivered).toEqual([[28627, 16264]]);
  });

  it('delivers nothing once closed', async () => {
    const requester = createPairRequester(async (typeId, regionId) => placeholderContext(typeId, regionId));
    let delivered = false;
    const request = requester.request([1, 2], 3, () => {
      delivered = true;
    });
    requester.close();
    await request;
    expect(delivered).toBe(false);
  });
});

// Price contexts for the estimated and the compared resource, asked for
// together and replaced together; an answer to an older request is dropped.
import { unavailablePriceContext, type MarketPriceContext } from '../../core/esi/marketPrices';

export type PriceReader = (typeId: number, regionId: number) => Promise<MarketPriceContext>;

/** Stands in until the first answer arrives. */
export function placeholderContext(typeId: number, regionId: number): MarketPriceContext {
  return unavailablePriceContext(typeId, regionId, '');
}

export interface PairRequester {
  /** Asks for both; `deliver` runs only if no later request was made and the requester is still open. */
  request(
    typeIds: [number, number],
    regionId: number,
    deliver: (pair: [MarketPriceContext, MarketPriceContext]) => void,
  ): Promise<void>;
  close(): void;
}

export function createPairRequester(read: PriceReader): PairRequester {
  let latest = 0;
  let closed = false;
  return {
    async request(typeIds, regionId, deliver) {
      latest += 1;
      const mine = latest;
      const pair = await Promise.all(typeIds.map((typeId) => read(typeId, regionId)));
      if (closed || mine !== latest) return;
      deliver(pair as [MarketPriceContext, MarketPriceContext]);
    },
    close() {
      closed = true;
    },
  };
}

// Price contexts for the estimated and the compared resource, asked for
// together and replaced together.
import { unavailablePriceContext, type MarketPriceContext } from '../../core/esi/marketPrices';

export type PriceReader = (typeId: number, regionId: number) => Promise<MarketPriceContext>;

/** Stands in until the first answer arrives. */
export function placeholderContext(typeId: number, regionId: number): MarketPriceContext {
  return unavailablePriceContext(typeId, regionId, '');
}

/** Both contexts, asked for at the same time; the answer comes when both are in. */
export async function readPricePair(
  read: PriceReader,
  typeIds: [number, number],
  regionId: number,
): Promise<[MarketPriceContext, MarketPriceContext]> {
  const [first, second] = await Promise.all(typeIds.map((typeId) => read(typeId, regionId)));
  return [first, second];
}

// Regional market price summaries for one type, kept five minutes per region
// and type, from every page of the region's orders up to a cap. A lookup never
// fails: it falls back to the stored summary or to an "UNAVAILABLE" context.
import type { ProvenanceLabel } from '../provenance';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';
import { isoTime, parseExpiry } from './esiCache';
import { readPublicEsi } from './publicRead';

export const MARKET_PRICE_PREFIX = 'orvella.market-price.v1.';
const PRICE_LIFETIME_MS = 300_000;
const ORDER_BOOK_DEPTH = 5;
// A busy item in a large region spans many pages of 1,000 orders; beyond this
// many the summary says it saw only part of the book.
export const MAX_MARKET_PAGES = 20;

export interface MarketOrderLevel {
  price: number;
  volume: number;
}

export interface MarketPriceContext {
  typeId: number;
  regionId: number;
  lowestSell: number | null;
  highestBuy: number | null;
  sellVolume: number;
  buyVolume: number;
  sellOrders: MarketOrderLevel[];
  buyOrders: MarketOrderLevel[];
  updatedAt: string;
  status: ProvenanceLabel;
  source: 'CCP ESI';
  /** Pages of orders read, and the pages ESI has: fewer read means the cap was reached. */
  pagesRead: number;
  pagesTotal: number;
}

export interface TradeHub {
  name: string;
  regionId: number;
  regionName: string;
}

export const tradeHubs: readonly TradeHub[] = Object.freeze([
  Object.freeze({ name: 'Jita', regionId: 10000002, regionName: 'The Forge' }),
  Object.freeze({ name: 'Dodixie', regionId: 10000032, regionName: 'Sinq Laison' }),
  Object.freeze({ name: 'Rens', regionId: 10000030, regionName: 'Heimatar' }),
  Object.freeze({ name: 'Hek', regionId: 10000042, regionName: 'Metropolis' }),
  Object.freeze({ name: 'Amarr', regionId: 10000043, regionName: 'Domain' }),
]);

export const DEFAULT_TRADE_HUB = 'Dodixie';

/** The named hub, or Dodixie for a name that is not in the list. */
export function tradeHubByName(name: string | null | undefined): TradeHub {
  return tradeHubs.find((hub) => hub.name === name) ?? (tradeHubs.find((hub) => hub.name === DEFAULT_TRADE_HUB) as TradeHub);
}

export function marketPriceKey(regionId: number, typeId: number): string {
  return `${MARKET_PRICE_PREFIX}${regionId}.${typeId}`;
}

interface EsiMarketOrder {
  is_buy_order: boolean;
  price: number;
  volume_remain: number;
}

function isMarketOrder(value: unknown): value is EsiMarketOrder {
  return (
    isPlainObject(value) &&
    typeof value.is_buy_order === 'boolean' &&
    typeof value.price === 'number' &&
    Number.isFinite(value.price) &&
    typeof value.volume_remain === 'number' &&
    Number.isFinite(value.volume_remain)
  );
}

interface OrderPages {
  orders: EsiMarketOrder[];
  pagesRead: number;
  pagesTotal: number;
}

function summarise(typeId: number, regionId: number, { orders, pagesRead, pagesTotal }: OrderPages, updatedAt: string): MarketPriceContext {
  // Array sorts are stable, so equal prices keep ESI's order.
  const sells = orders.filter((order) => !order.is_buy_order).sort((a, b) => a.price - b.price);
  const buys = orders.filter((order) => order.is_buy_order).sort((a, b) => b.price - a.price);
  const level = (order: EsiMarketOrder): MarketOrderLevel => ({ price: order.price, volume: order.volume_remain });
  const volume = (list: EsiMarketOrder[]) => list.reduce((sum, order) => sum + order.volume_remain, 0);
  return {
    typeId,
    regionId,
    lowestSell: sells.length > 0 ? sells[0].price : null,
    highestBuy: buys.length > 0 ? buys[0].price : null,
    sellVolume: volume(sells),
    buyVolume: volume(buys),
    sellOrders: sells.slice(0, ORDER_BOOK_DEPTH).map(level),
    buyOrders: buys.slice(0, ORDER_BOOK_DEPTH).map(level),
    updatedAt,
    status: 'LIVE DATA',
    source: 'CCP ESI',
    pagesRead,
    pagesTotal,
  };
}

/** The context of no answer: no orders either side, labelled UNAVAILABLE. */
export function unavailablePriceContext(typeId: number, regionId: number, updatedAt: string): MarketPriceContext {
  return {
    typeId,
    regionId,
    lowestSell: null,
    highestBuy: null,
    sellVolume: 0,
    buyVolume: 0,
    sellOrders: [],
    buyOrders: [],
    updatedAt,
    status: 'UNAVAILABLE',
    source: 'CCP ESI',
    pagesRead: 0,
    pagesTotal: 0,
  };
}

const pageCountOf = (value: unknown) => (typeof value === 'number' && Number.isSafeInteger(value) && value > 0 ? value : undefined);

function isOrderLevelList(value: unknown): value is MarketOrderLevel[] {
  return (
    Array.isArray(value) &&
    value.every((level) => isPlainObject(level) && typeof level.price === 'number' && typeof level.volume === 'number')
  );
}

function readEntry(key: string): { value: MarketPriceContext; expiresAt: string } | undefined {
  const stored = readStoredJson(key);
  if (!isPlainObject(stored) || typeof stored.expiresAt !== 'string' || !isPlainObject(stored.value)) return undefined;
  const value = stored.value;
  const priceOrNull = (price: unknown) => price === null || (typeof price === 'number' && Number.isFinite(price));
  if (
    typeof value.updatedAt !== 'string' ||
    !priceOrNull(value.lowestSell) ||
    !priceOrNull(value.highestBuy) ||
    typeof value.sellVolume !== 'number' ||
    typeof value.buyVolume !== 'number' ||
    !isOrderLevelList(value.sellOrders) ||
    !isOrderLevelList(value.buyOrders)
  ) {
    return undefined;
  }
  // Summaries stored before pages were counted came from page 1 alone.
  const pagesRead = pageCountOf(value.pagesRead) ?? 1;
  const pagesTotal = Math.max(pageCountOf(value.pagesTotal) ?? pagesRead, pagesRead);
  return { value: { ...(value as unknown as MarketPriceContext), pagesRead, pagesTotal }, expiresAt: stored.expiresAt };
}

function orderPagePath(regionId: number, typeId: number, page: number): string {
  const path = `/v1/markets/${regionId}/orders/?order_type=all&type_id=${typeId}`;
  return page === 1 ? path : `${path}&page=${page}`;
}

async function readOrderPage(regionId: number, typeId: number, page: number) {
  const read = await readPublicEsi(orderPagePath(regionId, typeId, page), (status) => `CCP ESI returned ${status}.`);
  if (!Array.isArray(read.body)) throw new Error('CCP ESI returned a response that ORVELLA could not read.');
  return { orders: read.body.filter(isMarketOrder), expires: parseExpiry(read.expires), pages: read.pages };
}

/**
 * Page 1, then the others up to the cap all at once, as the asset load reads
 * its pages. Any page that fails fails the read. The expiry is the earliest.
 */
async function readOrderPages(regionId: number, typeId: number): Promise<OrderPages & { expiry: number | undefined }> {
  const first = await readOrderPage(regionId, typeId, 1);
  const pagesTotal = /^\d+$/.test(first.pages ?? '') ? Math.max(1, Number(first.pages)) : 1;
  const pagesRead = Math.min(pagesTotal, MAX_MARKET_PAGES);
  const rest = await Promise.all(Array.from({ length: pagesRead - 1 }, (_, i) => readOrderPage(regionId, typeId, i + 2)));
  const pages = [first, ...rest];
  const expiries = pages.map((page) => page.expires).filter((expiry): expiry is number => expiry !== undefined);
  return {
    orders: pages.flatMap((page) => page.orders),
    pagesRead,
    pagesTotal,
    expiry: expiries.length > 0 ? Math.min(...expiries) : undefined,
  };
}

export interface MarketPriceSourceOptions {
  now?: () => number;
}

export class MarketPriceSource {
  private readonly now: () => number;

  constructor(options: MarketPriceSourceOptions = {}) {
    this.now = options.now ?? Date.now;
  }

  async getPriceContext(typeId: number, regionId: number): Promise<MarketPriceContext> {
    const key = marketPriceKey(regionId, typeId);
    const entry = readEntry(key);
    const entryExpiry = entry ? parseExpiry(entry.expiresAt) : undefined;
    if (entry && entryExpiry !== undefined && entryExpiry > this.now()) return { ...entry.value, status: 'CACHED DATA' };
    let context: MarketPriceContext;
    let expiresAt: number;
    try {
      if (!Number.isSafeInteger(typeId) || typeId <= 0 || !Number.isSafeInteger(regionId) || regionId <= 0) {
        throw new Error('Invalid market request.');
      }
      const pages = await readOrderPages(regionId, typeId);
      const current = this.now();
      context = summarise(typeId, regionId, pages, isoTime(current));
      expiresAt = pages.expiry !== undefined && pages.expiry > current ? pages.expiry : current + PRICE_LIFETIME_MS;
    } catch {
      if (entry) return { ...entry.value, status: 'CACHED DATA' };
      return unavailablePriceContext(typeId, regionId, isoTime(this.now()));
    }
    try {
      writeStoredJson(key, { value: context, expiresAt: isoTime(expiresAt) });
    } catch {
      // A full store costs the next visit a request, never this answer.
    }
    return context;
  }
}

export const marketPriceSource = new MarketPriceSource();

// CCP's estimated price of every item type (/v1/markets/prices/): one public
// read for all types, kept in the response store until ESI's Expires and
// served from there; a failed read falls back to the stored table of any age.
// The price of a type is its average_price, else its adjusted_price.
import type { LiveReadLabel } from '../provenance';
import { isPlainObject } from '../storage/storage';
import { esiResponseCache, isoTime, parseExpiry, type EsiResponseCache } from './esiCache';
import { readPublicEsi } from './publicRead';

export const MARKET_PRICES_PATH = '/v1/markets/prices/';
export const MARKET_PRICES_CACHE_KEY = 'public:market-prices';
export const MARKET_PRICES_SOURCE = 'CCP ESI average prices';
// When ESI gives no usable Expires: CCP refreshes the list about hourly.
const DEFAULT_LIFETIME_MS = 60 * 60 * 1000;
// After a failed read with only an old table, the next attempt waits this long.
const RETRY_MS = 60 * 1000;

export interface MarketPriceTable {
  /** ISK per unit, or undefined for a type without a price */
  priceOf(typeId: number): number | undefined;
  /** "LIVE DATA", "CACHED DATA" or "UNAVAILABLE" (no table at all) */
  status: LiveReadLabel | 'UNAVAILABLE';
  /** when CCP's answer was received; null when unavailable */
  fetchedAt: string | null;
  source: string;
}

interface PackedPrices {
  typeIds: Float64Array;
  prices: Float64Array;
}

function usable(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0;
}

/** ESI's list as two sorted columns; entries without a usable price are left out. */
export function packPrices(body: unknown): PackedPrices | undefined {
  if (!Array.isArray(body)) return undefined;
  const entries: [number, number][] = [];
  for (const entry of body) {
    if (!isPlainObject(entry) || typeof entry.type_id !== 'number' || !Number.isSafeInteger(entry.type_id)) continue;
    const price = usable(entry.average_price) ? entry.average_price : usable(entry.adjusted_price) ? entry.adjusted_price : undefined;
    if (price !== undefined) entries.push([entry.type_id, price]);
  }
  entries.sort((a, b) => a[0] - b[0]);
  return {
    typeIds: Float64Array.from(entries, (entry) => entry[0]),
    prices: Float64Array.from(entries, (entry) => entry[1]),
  };
}

function readPacked(value: unknown): PackedPrices | undefined {
  if (!isPlainObject(value)) return undefined;
  const { typeIds, prices } = value;
  const tag = (v: unknown) => Object.prototype.toString.call(v);
  if (tag(typeIds) !== '[object Float64Array]' || tag(prices) !== '[object Float64Array]') return undefined;
  if ((typeIds as Float64Array).length !== (prices as Float64Array).length) return undefined;
  return { typeIds: typeIds as Float64Array, prices: prices as Float64Array };
}

function tableOf(packed: PackedPrices | undefined, status: MarketPriceTable['status'], fetchedAt: string | null): MarketPriceTable {
  const typeIds = packed?.typeIds ?? new Float64Array(0);
  const prices = packed?.prices ?? new Float64Array(0);
  return {
    status,
    fetchedAt,
    source: MARKET_PRICES_SOURCE,
    priceOf(typeId) {
      let low = 0;
      let high = typeIds.length - 1;
      while (low <= high) {
        const middle = (low + high) >> 1;
        if (typeIds[middle] === typeId) return prices[middle];
        if (typeIds[middle] < typeId) low = middle + 1;
        else high = middle - 1;
      }
      return undefined;
    },
  };
}

export interface MarketPriceDeps {
  now: () => number;
  cache: Pick<EsiResponseCache, 'load' | 'save'>;
  read: typeof readPublicEsi;
}

export function createMarketPrices(overrides: Partial<MarketPriceDeps> = {}) {
  const deps: MarketPriceDeps = {
    now: overrides.now ?? (() => Date.now()),
    cache: overrides.cache ?? esiResponseCache,
    read: overrides.read ?? readPublicEsi,
  };
  let memo: { table: MarketPriceTable; until: number } | undefined;
  let inFlight: Promise<MarketPriceTable> | undefined;

  async function load(): Promise<MarketPriceTable> {
    const stored = await deps.cache.load(MARKET_PRICES_CACHE_KEY);
    const storedPrices = stored ? readPacked(stored.data) : undefined;
    const storedExpiry = stored ? parseExpiry(stored.expiresAt) : undefined;
    if (stored && storedPrices && storedExpiry !== undefined && storedExpiry > deps.now()) {
      const table = tableOf(storedPrices, 'CACHED DATA', stored.fetchedAt);
      memo = { table, until: storedExpiry };
      return table;
    }
    try {
      const answer = await deps.read(MARKET_PRICES_PATH, (status) => `CCP ESI returned ${status}.`);
      const packed = packPrices(answer.body);
      if (!packed) throw new Error('CCP ESI returned prices ORVELLA could not read.');
      const now = deps.now();
      const esiExpiry = parseExpiry(answer.expires);
      const until = esiExpiry !== undefined && esiExpiry > now ? esiExpiry : now + DEFAULT_LIFETIME_MS;
      const fetchedAt = isoTime(now);
      try {
        await deps.cache.save(MARKET_PRICES_CACHE_KEY, { data: packed, expiresAt: isoTime(until), fetchedAt });
      } catch {
        // A refused write costs only the next start a read.
      }
      const table = tableOf(packed, 'LIVE DATA', fetchedAt);
      memo = { table, until };
      return table;
    } catch {
      const table = storedPrices && stored ? tableOf(storedPrices, 'CACHED DATA', stored.fetchedAt) : tableOf(undefined, 'UNAVAILABLE', null);
      memo = { table, until: deps.now() + RETRY_MS };
      return table;
    }
  }

  /** The price table; never rejects (UNAVAILABLE and empty when nothing could be read or was stored). */
  function loadMarketPrices(): Promise<MarketPriceTable> {
    if (memo && memo.until > deps.now()) return Promise.resolve(memo.table);
    inFlight ??= load().finally(() => {
      inFlight = undefined;
    });
    return inFlight;
  }

  return { loadMarketPrices };
}

const defaultPrices = createMarketPrices();

export function loadMarketPrices(): Promise<MarketPriceTable> {
  return defaultPrices.loadMarketPrices();
}

import { useEffect, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import { marketPriceSource, tradeHubByName, tradeHubs, type MarketOrderLevel, type MarketPriceContext } from '../../core/esi/marketPrices';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadPreferences } from '../../shell/preferences';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { itemSuggestions, textForChoice, typeSelectedByText, unknownTypeIdSentence } from './itemBox';
import { formatIsk, formatTimeOfDay, formatVolume, pageCapNote } from './marketFormat';
import './market.css';

const INITIAL_TYPE_ID = 34;

export function MarketWorkspace() {
  const [hubName, setHubName] = useState(() => tradeHubByName(loadPreferences().preferredMarket).name);
  const hub = tradeHubByName(hubName);
  const [names, setNames] = useState<TypeNameTable | null>(null);
  const [text, setText] = useState<string | null>(null);
  const [typeId, setTypeId] = useState(INITIAL_TYPE_ID);
  const [context, setContext] = useState<MarketPriceContext | null>(null);
  const [refreshing, setRefreshing] = useState(false);

  useEffect(() => {
    let open = true;
    void loadTypeNames().then(
      (table) => {
        if (!open) return;
        setNames(table);
        // The box starts with the first item's name unless the user typed meanwhile.
        setText((typed) => typed ?? table.typeName(INITIAL_TYPE_ID) ?? String(INITIAL_TYPE_ID));
      },
      () => undefined,
    );
    return () => {
      open = false;
    };
  }, []);

  // One read per item and region; the busy mark ends with the answer for the one on screen.
  const priceKey = Number.isSafeInteger(typeId) && typeId > 0 ? `${typeId}:${hub.regionId}` : null;
  const prices = useKeyedRepeatingRead(
    priceKey,
    (key) => {
      const [type, region] = key.split(':').map(Number);
      setRefreshing(true);
      return marketPriceSource.getPriceContext(type, region);
    },
    (answer) => {
      setContext(answer);
      setRefreshing(false);
    },
    // The price source never fails; anything else keeps the last answer.
    () => setRefreshing(false),
  );

  const selectedName = names?.typeName(typeId);
  const boxText = text ?? '';
  const suggestions = names ? itemSuggestions(boxText, selectedName, names) : [];
  const unknownId = names ? unknownTypeIdSentence(boxText, names, selectedName) : null;

  const onType = (next: string) => {
    setText(next);
    const typed = names ? typeSelectedByText(next, names) : undefined;
    if (typed !== undefined) setTypeId(typed);
  };

  // Only the answer for the item and region on screen counts.
  const shown = context && context.typeId === typeId && context.regionId === hub.regionId ? context : null;
  const capNote = shown ? pageCapNote(shown) : null;

  return (
    <div className="dashboard market-workspace">
      <PageHeader
        eyebrow="MARKET CONTEXT · CCP ESI"
        title="MARKET"
        description="Regional order context, not a guaranteed sale price. CCP controls cache timing."
        badge={<DataBadge status={shown?.status ?? 'UNAVAILABLE'} />}
      />

      <section className="panel market-controls" aria-label="Market selection">
        <div className="market-field">
          <label htmlFor="market-region">REGION</label>
          <select id="market-region" value={hub.name} onChange={(event) => setHubName(event.target.value)}>
            {tradeHubs.map((entry) => (
              <option key={entry.name} value={entry.name}>
                {entry.name} · {entry.regionName}
              </option>
            ))}
          </select>
        </div>
        <div className="market-field market-item-field">
          <label htmlFor="market-item">ITEM (CCP STATIC CATALOG)</label>
          <input
            id="market-item"
            type="text"
            autoComplete="off"
            placeholder="Search an item or enter type ID"
            value={boxText}
            onChange={(event) => onType(event.target.value)}
            aria-describedby={unknownId ? 'market-item-note' : undefined}
          />
          {unknownId ? (
            <p id="market-item-note" className="market-item-note" role="status">
              {unknownId}
            </p>
          ) : null}
          {suggestions.length > 0 ? (
            <div className="market-suggestions" role="group" aria-label="Item suggestions">
              {suggestions.map((match) => (
                <button
                  key={match.typeId}
                  type="button"
                  className="market-suggestion"
                  onClick={() => {
                    setTypeId(match.typeId);
                    setText(textForChoice(match));
                  }}
                >
                  <span>{match.name}</span>
                  <span className="market-suggestion-id">TYPE {match.typeId}</span>
                </button>
              ))}
            </div>
          ) : null}
        </div>
        <button type="button" className="outline-action market-refresh" onClick={prices.readNow} disabled={refreshing}>
          <RefreshCw size={13} className={refreshing ? 'spinner' : undefined} aria-hidden="true" />
          {refreshing ? 'REFRESHING…' : 'REFRESH'}
        </button>
      </section>

      <section className="panel market-item-panel" aria-labelledby="market-item-name">
        <div>
          <p className="eyebrow">CCP SDE ITEM NAME</p>
          <h2 id="market-item-name">{selectedName ?? `TYPE ${typeId}`}</h2>
          <p className="market-region-line">
            {hub.regionName} · Region {hub.regionId}
          </p>
        </div>
        <p className="market-updated">
          {shown ? `UPDATED ${formatTimeOfDay(shown.updatedAt)} · ${shown.source}` : 'NO MARKET RESPONSE YET'}
        </p>
      </section>

      {shown?.status === 'UNAVAILABLE' ? (
        <section className="state-panel error market-unavailable">
          <span className="state-mark" aria-hidden="true">
            !
          </span>
          <h2>Market data unavailable</h2>
          <p>CCP ESI did not return an order response, and no cached result exists for this item and region.</p>
        </section>
      ) : (
        <>
          <div className="market-best">
            <article className="panel market-best-card">
              <p className="eyebrow">LOWEST SELL ORDER</p>
              <strong>{shown ? (shown.lowestSell === null ? 'NO SELL ORDERS' : formatIsk(shown.lowestSell)) : '—'}</strong>
              <p>{shown ? formatVolume(shown.sellVolume) : '—'} units listed</p>
            </article>
            <article className="panel market-best-card">
              <p className="eyebrow">HIGHEST BUY ORDER</p>
              <strong>{shown ? (shown.highestBuy === null ? 'NO BUY ORDERS' : formatIsk(shown.highestBuy)) : '—'}</strong>
              <p>{shown ? formatVolume(shown.buyVolume) : '—'} units requested</p>
            </article>
          </div>
          <section className="panel market-book" aria-labelledby="market-book-heading">
            <div className="market-book-head">
              <div>
                <p className="eyebrow">REGIONAL ORDER BOOK</p>
                <h2 id="market-book-heading">Five best current orders</h2>
              </div>
              <p className="market-book-note">CCP ESI · individual regional orders</p>
            </div>
            <div className="market-book-columns">
              <OrderColumn title="SELL OFFERS" orders={shown?.sellOrders ?? []} volumeWord="available" empty="No sell orders returned." />
              <OrderColumn title="BUY OFFERS" orders={shown?.buyOrders ?? []} volumeWord="requested" empty="No buy orders returned." />
            </div>
            {capNote && (
              <p className="market-cap-note" role="note">
                {capNote}
              </p>
            )}
          </section>
        </>
      )}

      <section className="panel market-explainer">
        <p className="eyebrow">HOW TO READ THIS</p>
        <p>
          The lowest sell is the cheapest current sell order in the region and the highest buy is the best current buy order.
          Neither promises what you will receive after taxes, broker fees, travel or market movement.
        </p>
      </section>
    </div>
  );
}

interface OrderColumnProps {
  title: string;
  orders: MarketOrderLevel[];
  volumeWord: string;
  empty: string;
}

function OrderColumn({ title, orders, volumeWord, empty }: OrderColumnProps) {
  return (
    <div className="market-book-column">
      <h3>{title}</h3>
      {orders.length === 0 ? (
        <p className="market-book-empty">{empty}</p>
      ) : (
        <ol>
          {orders.map((order, index) => (
            <li key={index}>
              <span className="market-rank">#{index + 1}</span>
              <span className="market-price">{formatIsk(order.price)}</span>
              <span className="market-volume">
                {formatVolume(order.volume)} {volumeWord}
              </span>
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}

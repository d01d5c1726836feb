import { useMemo, useState } from 'react';
import { marketPriceSource, tradeHubByName, type MarketPriceContext } from '../../core/esi/marketPrices';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadPreferences } from '../../shell/preferences';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { allResources, type ResourceKind, type ResourceType } from '../../static/resources';
import { estimateMiningRun, loadParameterProblem, type LoadParameters } from './miningEstimate';
import { formatDuration, formatMoney, formatVolume } from './miningFormat';
import { placeholderContext, readPricePair } from './priceContexts';
import { chooseResource, choiceForKind, resolveChoice, resourcesOfKind, type ResourceChoice } from './resourceChoice';
import './mining.css';

const KINDS: ResourceKind[] = ['ORE', 'ICE', 'GAS'];
const units = new Intl.NumberFormat();

const INITIAL_CHOICE: ResourceChoice = { kind: 'ORE', resourceId: 'ore-1230', comparedId: 'ore-1228' };
const INITIAL_PARAMETERS: LoadParameters = { holdCapacity: 12000, yieldPerCycle: 145, cycleSeconds: 60, quantity: 10000 };

/** What a typed field holds: an empty field reads 0. */
function readNumber(text: string): number {
  if (text.trim() === '') return 0;
  const value = Number(text);
  return Number.isFinite(value) ? value : Number.NaN;
}

interface NumberFieldProps {
  id: string;
  label: string;
  value: string;
  onChange: (text: string) => void;
  hint?: string;
}

function NumberField({ id, label, value, onChange, hint }: NumberFieldProps) {
  return (
    <div className="mining-field">
      <label htmlFor={id}>{label}</label>
      <input id={id} type="number" inputMode="decimal" value={value} onChange={(event) => onChange(event.target.value)} />
      {hint ? <p className="mining-field-hint">{hint}</p> : null}
    </div>
  );
}

export function MiningWorkspace() {
  const table = allResources();
  const [preferredMarket] = useState(() => loadPreferences().preferredMarket);
  const hub = tradeHubByName(preferredMarket);
  const [choice, setChoice] = useState<ResourceChoice>(INITIAL_CHOICE);
  const [fields, setFields] = useState({
    holdCapacity: String(INITIAL_PARAMETERS.holdCapacity),
    yieldPerCycle: String(INITIAL_PARAMETERS.yieldPerCycle),
    cycleSeconds: String(INITIAL_PARAMETERS.cycleSeconds),
    quantity: String(INITIAL_PARAMETERS.quantity),
  });
  const { resource, compared, comparable } = resolveChoice(table, choice);
  const [contexts, setContexts] = useState<[MarketPriceContext, MarketPriceContext] | null>(null);


  const resourceTypeId = resource?.typeId ?? 0;
  const comparedTypeId = compared?.typeId ?? 0;
  // One read per selection: an answer for an earlier selection is dropped.
  useKeyedRepeatingRead(
    resourceTypeId && comparedTypeId ? `${resourceTypeId}:${comparedTypeId}:${hub.regionId}` : null,
    (key) => {
      const [first, second, region] = key.split(':').map(Number);
      return readPricePair((typeId, regionId) => marketPriceSource.getPriceContext(typeId, regionId), [first, second], region);
    },
    setContexts,
    // The price source never fails.
    () => undefined,
  );

  // Until the pair for the current selection is in, show placeholders rather than another resource's prices.
  const current =
    contexts && contexts[0].typeId === resourceTypeId && contexts[1].typeId === comparedTypeId && contexts[0].regionId === hub.regionId
      ? contexts
      : [placeholderContext(resourceTypeId, hub.regionId), placeholderContext(comparedTypeId, hub.regionId)];
  const [resourceContext, comparedContext] = current;

  const parameters: LoadParameters = useMemo(
    () => ({
      holdCapacity: readNumber(fields.holdCapacity),
      yieldPerCycle: readNumber(fields.yieldPerCycle),
      cycleSeconds: readNumber(fields.cycleSeconds),
      quantity: readNumber(fields.quantity),
    }),
    [fields],
  );
  const problem = loadParameterProblem(parameters);
  const estimate = resource ? estimateMiningRun(parameters, resource, resourceContext.highestBuy) : undefined;
  const comparedEstimate = compared ? estimateMiningRun(parameters, compared, comparedContext.highestBuy) : undefined;
  const setField = (name: keyof typeof fields) => (text: string) => setFields((previous) => ({ ...previous, [name]: text }));

  const yieldVolume = resource && Number.isFinite(parameters.yieldPerCycle) ? parameters.yieldPerCycle * resource.volume : Number.NaN;

  return (
    <div className="dashboard mining-workspace">
      <PageHeader
        eyebrow="MINING / CCP DATA"
        title="MINING"
        description="Plan a load with official static resource facts and regional CCP market orders. Estimates use the best available buy order, before fees and taxes."
        badge={<DataBadge status={resourceContext.status} />}
      />
      <div className="mining-layout">
        <section className="panel mining-inputs" aria-labelledby="mining-inputs-heading">
          <p className="eyebrow">LOAD PARAMETERS</p>
          <h2 id="mining-inputs-heading">Estimate a harvest run</h2>
          <div className="mining-field">
            <label htmlFor="mining-class">RESOURCE CLASS</label>
            <select
              id="mining-class"
              value={choice.kind}
              onChange={(event) => setChoice(choiceForKind(table, event.target.value as ResourceKind))}
            >
              {KINDS.map((kind) => (
                <option key={kind} value={kind}>
                  {kind}
                </option>
              ))}
            </select>
          </div>
          <div className="mining-field">
            <label htmlFor="mining-resource">{choice.kind}</label>
            <select
              id="mining-resource"
              value={resource?.id ?? ''}
              onChange={(event) => setChoice((previous) => chooseResource(table, previous, event.target.value))}
            >
              {resourcesOfKind(table, choice.kind).map((row) => (
                <option key={row.id} value={row.id}>
                  {row.name}
                </option>
              ))}
            </select>
          </div>
          <div className="mining-number-grid">
            <NumberField id="mining-hold" label="HOLD m³" value={fields.holdCapacity} onChange={setField('holdCapacity')} />
            <NumberField
              id="mining-yield"
              label="YIELD PER CYCLE (UNITS)"
              value={fields.yieldPerCycle}
              onChange={setField('yieldPerCycle')}
              hint={Number.isFinite(yieldVolume) ? `= ${formatVolume(yieldVolume)} m³ per cycle` : undefined}
            />
            <NumberField id="mining-cycle" label="CYCLE TIME (SEC)" value={fields.cycleSeconds} onChange={setField('cycleSeconds')} />
            <NumberField id="mining-quantity" label="QUANTITY" value={fields.quantity} onChange={setField('quantity')} />
          </div>
          {problem ? (
            <p className="mining-problem" role="alert">
              {problem}
            </p>
          ) : null}
          <div className="mining-market-line">
            <span>
              MARKET: {preferredMarket.toUpperCase()} / {hub.regionName}
            </span>
            <DataBadge status={resourceContext.status} />
          </div>
          <p className="mining-note">
            Resource volume: {resource ? formatVolume(resource.volume) : '—'} m³ per unit · STATIC DATA / CCP SDE. Market context
            refreshes automatically every five minutes.
          </p>
        </section>

        <div className="mining-results-column">
          <section className="panel mining-results" aria-labelledby="mining-value-heading">
            <p className="eyebrow">ESTIMATED LOAD VALUE</p>
            <h2 id="mining-value-heading">{formatMoney(estimate?.holdValue)}</h2>
            <p className="mining-summary">
              {estimate
                ? `${units.format(estimate.unitsPerHold)} units of ${resource?.name ?? ''} per hold`
                : 'No current buy-order value is available for this resource in the selected market.'}
            </p>
            <dl className="mining-figures">
              <div>
                <dt>UNITS PER HOLD</dt>
                <dd>{estimate ? units.format(estimate.unitsPerHold) : '—'}</dd>
              </div>
              <div>
                <dt>EST. ISK / HOUR</dt>
                <dd>{formatMoney(estimate?.iskPerHour)}</dd>
              </div>
              <div>
                <dt>TIME TO FILL</dt>
                <dd>{estimate ? formatDuration(estimate.timeToFillSeconds) : '—'}</dd>
              </div>
              <div>
                <dt>QUANTITY VALUE</dt>
                <dd>{formatMoney(estimate?.quantityValue)}</dd>
              </div>
            </dl>
          </section>

          <section className="panel mining-compressed">
            <p className="eyebrow">COMPRESSED VALUE</p>
            <strong>UNAVAILABLE</strong>
            <p>Compressed-type mapping and price context are not connected yet; ORVELLA will not invent a conversion.</p>
          </section>
        </div>
      </div>

      <section className="panel mining-comparison" aria-labelledby="mining-compare-heading">
        <div className="mining-comparison-head">
          <div>
            <p className="eyebrow">
              {choice.kind} A VS {choice.kind} B
            </p>
            <h2 id="mining-compare-heading">Regional buy-order context</h2>
          </div>
          <div className="mining-field">
            <label htmlFor="mining-compare">COMPARE AGAINST</label>
            <select
              id="mining-compare"
              value={compared?.id ?? ''}
              onChange={(event) => setChoice((previous) => ({ ...previous, comparedId: event.target.value }))}
            >
              {comparable.length === 0 && compared ? <option value={compared.id}>{compared.name}</option> : null}
              {comparable.map((row) => (
                <option key={row.id} value={row.id}>
                  {row.name}
                </option>
              ))}
            </select>
          </div>
        </div>
        <div className="mining-comparison-columns">
          <ComparisonColumn resource={resource} context={resourceContext} iskPerHour={estimate?.iskPerHour} />
          <ComparisonColumn resource={compared} context={comparedContext} iskPerHour={comparedEstimate?.iskPerHour} />
        </div>
      </section>
    </div>
  );
}

interface ComparisonColumnProps {
  resource: ResourceType | undefined;
  context: MarketPriceContext;
  iskPerHour: number | undefined;
}

function ComparisonColumn({ resource, context, iskPerHour }: ComparisonColumnProps) {
  return (
    <article className="mining-compare-column">
      <h3>{resource?.name ?? '—'}</h3>
      <p className="mining-compare-figure">{formatMoney(iskPerHour)}</p>
      <p className="mining-compare-detail">
        {resource ? formatVolume(resource.volume) : '—'} m³ / unit · highest regional buy: {formatMoney(context.highestBuy)} ·{' '}
        {context.status}
      </p>
    </article>
  );
}

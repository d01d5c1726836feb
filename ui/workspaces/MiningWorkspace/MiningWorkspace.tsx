import { useState } from 'react';
import { marketPriceSource, tradeHubByName, type MarketPriceContext } from '../../core/esi/marketPrices';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadPreferences } from '../../shell/preferences';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { allResources, type ResourceKind, type ResourceType } from '../../static/resources';
import { INITIAL_YIELDS, readLoadFields, type LoadFieldTexts } from './loadFields';
import { NumberField, SelectField } from './MiningFields';
import { estimateMiningRun } from './miningEstimate';
import { formatDuration, formatMoney, formatVolume } from './miningFormat';
import { placeholderContext, readPricePair } from './priceContexts';
import { chooseResource, choiceForKind, resolveChoice, resourcesOfKind, type ResourceChoice } from './resourceChoice';
import './mining.css';

const KINDS: ResourceKind[] = ['ORE', 'ICE', 'GAS'];
const units = new Intl.NumberFormat();

const INITIAL_CHOICE: ResourceChoice = { kind: 'ORE', resourceId: 'ore-1230', comparedId: 'ore-1228' };
const INITIAL_FIELDS = { holdCapacity: '12000', cycleSeconds: '60', quantity: '10000' };

export function MiningWorkspace() {
  const table = allResources();
  const [preferredMarket] = useState(() => loadPreferences().preferredMarket);
  const hub = tradeHubByName(preferredMarket);
  const [choice, setChoice] = useState<ResourceChoice>(INITIAL_CHOICE);
  const [fields, setFields] = useState(INITIAL_FIELDS);
  // Each class keeps its own yield: ore units per cycle are not ice blocks per cycle.
  const [yields, setYields] = useState(INITIAL_YIELDS);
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

  const texts: LoadFieldTexts = { ...fields, yieldPerCycle: yields[choice.kind] };
  const { parameters, problems } = readLoadFields(texts);
  const estimate = resource && parameters ? estimateMiningRun(parameters, resource, resourceContext.highestBuy) : undefined;
  const comparedEstimate = compared && parameters ? estimateMiningRun(parameters, compared, comparedContext.highestBuy) : undefined;
  const setField = (name: keyof typeof fields) => (text: string) => setFields((previous) => ({ ...previous, [name]: text }));
  const setYield = (text: string) => setYields((previous) => ({ ...previous, [choice.kind]: text }));
  // Without usable inputs the figures are not the market's fault: they read "—", not UNAVAILABLE.
  const figure = (text: string) => (parameters ? text : '—');

  const yieldVolume = resource && parameters ? parameters.yieldPerCycle * resource.volume : Number.NaN;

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
          <SelectField
            id="mining-class"
            label="RESOURCE CLASS"
            value={choice.kind}
            onChange={(kind) => setChoice(choiceForKind(table, kind as ResourceKind))}
          >
            {KINDS.map((kind) => (
              <option key={kind} value={kind}>
                {kind}
              </option>
            ))}
          </SelectField>
          <SelectField
            id="mining-resource"
            label={choice.kind}
            value={resource?.id ?? ''}
            onChange={(id) => setChoice((previous) => chooseResource(table, previous, id))}
          >
            {resourcesOfKind(table, choice.kind).map((row) => (
              <option key={row.id} value={row.id}>
                {row.name}
              </option>
            ))}
          </SelectField>
          <div className="mining-number-grid">
            <NumberField
              id="mining-hold"
              field="holdCapacity"
              label="HOLD m³"
              value={texts.holdCapacity}
              onChange={setField('holdCapacity')}
              problem={problems.holdCapacity}
            />
            <NumberField
              id="mining-yield"
              field="yieldPerCycle"
              label="YIELD PER CYCLE (UNITS)"
              value={texts.yieldPerCycle}
              onChange={setYield}
              problem={problems.yieldPerCycle}
              hint={Number.isFinite(yieldVolume) ? `= ${formatVolume(yieldVolume)} m³ per cycle` : undefined}
            />
            <NumberField
              id="mining-cycle"
              field="cycleSeconds"
              label="CYCLE TIME (SEC)"
              value={texts.cycleSeconds}
              onChange={setField('cycleSeconds')}
              problem={problems.cycleSeconds}
            />
            <NumberField
              id="mining-quantity"
              field="quantity"
              label="QUANTITY"
              value={texts.quantity}
              onChange={setField('quantity')}
              problem={problems.quantity}
            />
          </div>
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
            <h2 id="mining-value-heading">{figure(formatMoney(estimate?.holdValue))}</h2>
            <p className="mining-summary">
              {!parameters
                ? 'No estimate until the load parameters are corrected; the marked field says what it accepts.'
                : estimate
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
                <dd>{figure(formatMoney(estimate?.iskPerHour))}</dd>
              </div>
              <div>
                <dt>TIME TO FILL</dt>
                <dd>{estimate ? formatDuration(estimate.timeToFillSeconds) : '—'}</dd>
              </div>
              <div>
                <dt>QUANTITY VALUE</dt>
                <dd>{figure(formatMoney(estimate?.quantityValue))}</dd>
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
          <SelectField
            id="mining-compare"
            label="COMPARE AGAINST"
            value={compared?.id ?? ''}
            onChange={(id) => setChoice((previous) => ({ ...previous, comparedId: id }))}
          >
            {comparable.length === 0 && compared ? <option value={compared.id}>{compared.name}</option> : null}
            {comparable.map((row) => (
              <option key={row.id} value={row.id}>
                {row.name}
              </option>
            ))}
          </SelectField>
        </div>
        <div className="mining-comparison-columns">
          <ComparisonColumn resource={resource} context={resourceContext} iskPerHour={figure(formatMoney(estimate?.iskPerHour))} />
          <ComparisonColumn resource={compared} context={comparedContext} iskPerHour={figure(formatMoney(comparedEstimate?.iskPerHour))} />
        </div>
      </section>
    </div>
  );
}

interface ComparisonColumnProps {
  resource: ResourceType | undefined;
  context: MarketPriceContext;
  /** the figure as shown */
  iskPerHour: string;
}

function ComparisonColumn({ resource, context, iskPerHour }: ComparisonColumnProps) {
  return (
    <article className="mining-compare-column">
      <h3>{resource?.name ?? '—'}</h3>
      <p className="mining-compare-figure">{iskPerHour}</p>
      <p className="mining-compare-detail">
        {resource ? formatVolume(resource.volume) : '—'} m³ / unit · highest regional buy: {formatMoney(context.highestBuy)} ·{' '}
        {context.status}
      </p>
    </article>
  );
}

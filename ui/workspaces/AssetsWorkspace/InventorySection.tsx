import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ChevronRight, Search } from 'lucide-react';
import type { MarketPriceTable } from '../../core/esi/marketPriceTable';
import { saveTextFile } from '../../core/savedFiles';
import { errorSentence } from '../../core/errorSentence';
import { WindowedList, groupedLineAt, groupedLineKey, layoutGroupedLines } from '../../shell/windowed';
import { itemLabel, pathWithin } from './assetPaths';
import { sumValues, valueText } from './assetValues';
import { csvFileName, inventoryCsv, type CsvRow } from './inventoryCsv';
import { filterInventory, groupByPlace, searchSlotsOf, type FilterResult, type InventoryIndex } from './inventoryIndex';
import { PAGE_SIZE, moreButtonText, plural } from './paging';
import type { PlaceLabel } from '../../core/esi/placeLabels';
import { useValueAfterPaint } from './useValueAfterPaint';

const LINE_HEIGHT = 54;
const counts = new Intl.NumberFormat();
const compactIsk = new Intl.NumberFormat('en-US', { notation: 'compact', maximumFractionDigits: 1 });
const SAVE_FAILED = 'ORVELLA could not save the CSV file.';
// The search's slots are built this long after the list is drawn: before a
// player's first key, after the paint that shows the list.
const PREPARE_SEARCH_AFTER_MS = 200;

interface InventorySectionProps {
  pilotName: string;
  status: string;
  index: InventoryIndex;
  labels: readonly PlaceLabel[];
  rankOf: (slot: number) => number;
  typeName: (typeId: number) => string | undefined;
  givenNames: ReadonlyMap<number, string>;
  /** each row's value in ISK (NaN: no price); null while prices load */
  values: Float64Array | null;
  prices: MarketPriceTable | null;
  /** a group was opened: its rows may want type names */
  onOpenRows: (rows: Iterable<number>) => void;
}

type SaveState = { kind: 'idle' } | { kind: 'saving' } | { kind: 'saved'; text: string } | { kind: 'failed'; text: string };

export const InventorySection = memo(function InventorySection({
  pilotName,
  status,
  index,
  labels,
  rankOf,
  typeName,
  givenNames,
  values,
  prices,
  onOpenRows,
}: InventorySectionProps) {
  const [search, setSearch] = useState('');
  // The field answers each key at once; the list follows once that key is painted.
  const listedSearch = useValueAfterPaint(search);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const [rowCounts, setRowCounts] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [save, setSave] = useState<SaveState>({ kind: 'idle' });
  const { table, places } = index;

  useEffect(() => {
    const timer = window.setTimeout(() => searchSlotsOf(index), PREPARE_SEARCH_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, [index]);

  const placeTextOf = useCallback((slot: number) => labels[slot]?.searchText ?? '', [labels]);
  const previousFilter = useRef<{ index: InventoryIndex; result: FilterResult } | null>(null);
  const filtered = useMemo(() => {
    const previous = previousFilter.current?.index === index ? previousFilter.current.result : undefined;
    const result = filterInventory(index, listedSearch, typeName, placeTextOf, previous);
    previousFilter.current = { index, result };
    return result;
  }, [index, listedSearch, typeName, placeTextOf]);

  const groups = useMemo(() => groupByPlace(index, filtered.matches, rankOf), [index, filtered, rankOf]);
  const groupValues = useMemo(() => (values ? groups.map((group) => sumValues(values, group.rows)) : null), [groups, values]);
  const matchingValue = useMemo(() => (values ? sumValues(values, filtered.matches) : null), [values, filtered]);
  const lineGroups = useMemo(() => groups.map((group) => ({ key: group.key, size: group.rows.length })), [groups]);
  const layout = useMemo(() => layoutGroupedLines(lineGroups, expanded, rowCounts, PAGE_SIZE), [lineGroups, expanded, rowCounts]);

  const toggleGroup = useCallback(
    (key: string, rows: Iterable<number>) => {
      const opening = !expanded.has(key);
      setExpanded((previous) => {
        const next = new Set(previous);
        if (next.has(key)) next.delete(key);
        else next.add(key);
        return next;
      });
      if (opening) window.setTimeout(() => onOpenRows(rows), 0);
    },
    [expanded, onOpenRows],
  );
  const showMore = useCallback(
    (key: string) => setRowCounts((previous) => new Map(previous).set(key, (previous.get(key) ?? PAGE_SIZE) + PAGE_SIZE)),
    [],
  );

  const lineKey = useCallback((at: number) => groupedLineKey(lineGroups, groupedLineAt(layout, lineGroups, at)), [lineGroups, layout]);
  const lineClass = useCallback((at: number) => `inventory-line ${groupedLineAt(layout, lineGroups, at).kind}`, [lineGroups, layout]);
  const renderLine = useCallback(
    (at: number) => {
      const line = groupedLineAt(layout, lineGroups, at);
      const group = groups[line.group];
      if (line.kind === 'group') {
        const isOpen = expanded.has(group.key);
        const place = labels[group.slot];
        const size = group.rows.length;
        const worth = groupValues?.[line.group];
        return (
          <button type="button" className="assets-group-toggle" aria-expanded={isOpen} onClick={() => toggleGroup(group.key, group.rows)}>
            <ChevronRight size={15} className={isOpen ? 'assets-chevron open' : 'assets-chevron'} aria-hidden="true" />
            <span className="assets-group-text">
              <span className="assets-group-label">{place?.label}</span>
              <span className="assets-group-detail">{place?.detail}</span>
            </span>
            <span className="assets-group-count">
              {counts.format(size)} {plural(size, 'RECORD', 'RECORDS')}
              {worth ? <span className="assets-group-value">{valueText(worth)}</span> : null}
            </span>
          </button>
        );
      }
      if (line.kind === 'more') {
        return (
          <button type="button" className="outline-action assets-more" onClick={() => showMore(group.key)}>
            {moreButtonText(line.remaining)}
          </button>
        );
      }
      const row = group.rows[line.row];
      const quantity = table.quantity(row);
      const worth = values?.[row];
      return (
        <div className="assets-row">
          <span className="assets-row-name">{itemLabel(table, row, typeName, givenNames)}</span>
          <span className="assets-row-qty">
            QTY {quantity === null ? '—' : counts.format(quantity)}
            {values ? (
              <span className="assets-row-value">{worth === undefined || Number.isNaN(worth) ? 'NO PRICE' : `≈ ${compactIsk.format(worth)} ISK`}</span>
            ) : null}
          </span>
          <span className="assets-row-meta">
            {pathWithin(table, places, row, typeName, givenNames)} · TYPE {table.typeId(row)} · {table.isSingleton(row) ? 'SINGLETON' : 'STACK'}
          </span>
        </div>
      );
    },
    [layout, lineGroups, groups, expanded, labels, groupValues, table, places, values, typeName, givenNames, toggleGroup, showMore],
  );

  const saveCsv = async () => {
    setSave({ kind: 'saving' });
    const rows = function* (): Generator<CsvRow> {
      for (const group of groups) {
        const place = labels[group.slot]?.label ?? '';
        for (const row of group.rows) {
          const worth = values?.[row];
          yield {
            place,
            path: pathWithin(table, places, row, typeName, givenNames),
            item: itemLabel(table, row, typeName, givenNames),
            quantity: table.quantity(row),
            kind: table.isSingleton(row) ? 'SINGLETON' : 'STACK',
            typeId: table.typeId(row),
            itemId: table.itemId(row),
            unitPrice: prices?.priceOf(table.typeId(row)),
            value: worth === undefined || Number.isNaN(worth) ? undefined : worth,
          };
        }
      }
    };
    const count = filtered.matches === null ? table.count : filtered.matches.length;
    try {
      const answer = await saveTextFile(csvFileName(pilotName, new Date()), inventoryCsv(rows()));
      setSave(
        answer.saved
          ? { kind: 'saved', text: `Saved ${counts.format(count)} ${plural(count, 'record', 'records')} to ${answer.fileName ?? 'the chosen file'}.` }
          : { kind: 'idle' },
      );
    } catch (failure) {
      setSave({ kind: 'failed', text: errorSentence(failure, SAVE_FAILED, 'show') });
    }
  };

  const matching = filtered.matches === null ? table.count : filtered.matches.length;
  return (
    <section className="panel assets-section" aria-labelledby="assets-inventory-heading">
      <div className="assets-section-head">
        <div>
          <p className="eyebrow">CCP ESI · {status} · CCP SDE TYPE NAMES</p>
          <h2 id="assets-inventory-heading">Inventory by location</h2>
        </div>
        <div className="assets-search">
          <label htmlFor="assets-search">Search assets</label>
          <div className="assets-search-box">
            <Search size={14} aria-hidden="true" />
            <input
              id="assets-search"
              type="search"
              placeholder="Search item, place, region, type or location ID"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </div>
        </div>
      </div>
      <div className="assets-inventory-bar">
        <p className="assets-note" data-testid="inventory-note">
          {counts.format(matching)} of {counts.format(table.count)} matching records across {counts.format(groups.length)}{' '}
          {plural(groups.length, 'location', 'locations')}
          {matchingValue ? `, ${valueText(matchingValue)}` : ''}. Items inside ships and containers are listed under the station,
          structure or system that holds them. Any missing type names resolve in small background batches.
        </p>
        <button type="button" className="outline-action" onClick={() => void saveCsv()} disabled={save.kind === 'saving' || matching === 0}>
          {save.kind === 'saving' ? 'SAVING CSV…' : 'SAVE AS CSV'}
        </button>
      </div>
      {save.kind === 'saved' ? (
        <p className="assets-save-note" role="status" data-testid="csv-status">
          {save.text}
        </p>
      ) : save.kind === 'failed' ? (
        <p className="assets-save-note error" role="alert" data-testid="csv-status">
          {save.text}
        </p>
      ) : null}
      <WindowedList
        count={layout.total}
        lineHeight={LINE_HEIGHT}
        lineKey={lineKey}
        lineClass={lineClass}
        renderLine={renderLine}
        className="inventory-scroll"
        testId="inventory-scroll"
        label="Inventory by location"
      />
    </section>
  );
});

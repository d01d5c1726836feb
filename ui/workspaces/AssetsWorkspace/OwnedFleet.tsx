import { memo, useCallback, useMemo, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import type { AssetPlaces } from '../../core/esi/assetPlaces';
import type { AssetTable } from '../../core/esi/assetTable';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import { WindowedList, groupedLineAt, groupedLineKey, layoutGroupedLines } from '../../shell/windowed';
import { itemLabel, pathWithin } from './assetPaths';
import { FLEET_FOLD_ABOVE, type FleetGroup } from './fleetGroups';
import { plural } from './paging';
import type { PlaceLabel } from '../../core/esi/placeLabels';

export const FLEET_PAGE_SIZE = 50;
const LINE_HEIGHT = 54;
const counts = new Intl.NumberFormat();

interface OwnedFleetProps {
  status: string;
  table: AssetTable;
  places: AssetPlaces;
  groups: readonly FleetGroup[];
  labels: readonly PlaceLabel[];
  typeName: (typeId: number) => string | undefined;
  givenNames: ReadonlyMap<number, string>;
  onViewHull: (typeId: number) => void;
}

// Memoised: a keystroke in the inventory search must not redraw the fleet.
export const OwnedFleet = memo(function OwnedFleet({
  status,
  table,
  places,
  groups,
  labels,
  typeName,
  givenNames,
  onViewHull,
}: OwnedFleetProps) {
  // A long fleet starts folded, so the inventory search is on the first screen.
  const [open, setOpen] = useState(groups.length <= FLEET_FOLD_ABOVE);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const [rowCounts, setRowCounts] = useState<ReadonlyMap<string, number>>(() => new Map());
  const hulls = useMemo(() => groups.reduce((sum, group) => sum + group.hulls, 0), [groups]);
  const lineGroups = useMemo(() => groups.map((group) => ({ key: group.key, size: group.rows.length })), [groups]);
  const layout = useMemo(
    () => layoutGroupedLines(lineGroups, expanded, rowCounts, FLEET_PAGE_SIZE),
    [lineGroups, expanded, rowCounts],
  );

  const toggleGroup = useCallback((key: string) => {
    setExpanded((previous) => {
      const next = new Set(previous);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  }, []);
  const showMore = useCallback(
    (key: string) => setRowCounts((previous) => new Map(previous).set(key, (previous.get(key) ?? FLEET_PAGE_SIZE) + FLEET_PAGE_SIZE)),
    [],
  );

  const lineKey = useCallback((index: number) => groupedLineKey(lineGroups, groupedLineAt(layout, lineGroups, index)), [lineGroups, layout]);
  const lineClass = useCallback((index: number) => `fleet-line ${groupedLineAt(layout, lineGroups, index).kind}`, [lineGroups, layout]);
  const renderLine = useCallback(
    (index: number) => {
      const line = groupedLineAt(layout, lineGroups, index);
      const group = groups[line.group];
      if (line.kind === 'group') {
        const isOpen = expanded.has(group.key);
        const place = labels[group.place];
        return (
          <button type="button" className="assets-group-toggle" aria-expanded={isOpen} onClick={() => toggleGroup(group.key)}>
            <ChevronRight size={15} className={isOpen ? 'assets-chevron open' : 'assets-chevron'} aria-hidden="true" />
            <span className="assets-group-text">
              <span className="assets-group-label">{group.hullName}</span>
              <span className="assets-group-detail">{place ? `${place.label} · ${place.detail}` : ''}</span>
            </span>
            <span className="assets-group-count">
              {counts.format(group.hulls)} {plural(group.hulls, 'HULL', 'HULLS')}
            </span>
          </button>
        );
      }
      if (line.kind === 'more') {
        return (
          <button type="button" className="outline-action assets-more" onClick={() => showMore(group.key)}>
            SHOW {FLEET_PAGE_SIZE} MORE · {counts.format(line.remaining)} REMAINING
          </button>
        );
      }
      const row = group.rows[line.row];
      const name = itemLabel(table, row, typeName, givenNames);
      const quantity = table.quantity(row) ?? 1;
      return (
        <div className="fleet-hull">
          <TypeImage typeId={group.typeId} name={group.hullName} kind="icon" size={32} fallback={typeImageFallbackText(group.hullName)} />
          <span className="fleet-hull-text">
            <span className="assets-row-name">{name}</span>
            <span className="assets-row-meta">
              {pathWithin(table, places, row, typeName, givenNames)} · TYPE {group.typeId} ·{' '}
              {table.isSingleton(row) ? 'ASSEMBLED' : `PACKAGED · QTY ${counts.format(quantity)}`}
            </span>
          </span>
          <button type="button" className="outline-action" onClick={() => onViewHull(group.typeId)}>
            VIEW HULL
          </button>
        </div>
      );
    },
    [layout, lineGroups, groups, expanded, labels, table, places, typeName, givenNames, toggleGroup, showMore, onViewHull],
  );

  return (
    <section className="panel assets-section assets-fleet" aria-labelledby="assets-fleet-heading">
      <div className="assets-section-head">
        <div>
          <p className="eyebrow">CCP ESI · {status}</p>
          <h2 id="assets-fleet-heading">Owned fleet</h2>
        </div>
        <span className="assets-tag">CCP SDE HULLS · CCP IMAGES</span>
      </div>
      {groups.length === 0 ? (
        <p className="assets-empty">No asset type matches a published CCP SDE ship hull.</p>
      ) : (
        <>
          <button
            type="button"
            className="assets-group-toggle fleet-toggle"
            aria-expanded={open}
            aria-controls="assets-fleet-list"
            data-testid="fleet-toggle"
            onClick={() => setOpen((value) => !value)}
          >
            <ChevronRight size={15} className={open ? 'assets-chevron open' : 'assets-chevron'} aria-hidden="true" />
            <span className="assets-group-text">
              <span className="assets-group-label">{open ? 'HIDE FLEET' : 'SHOW FLEET'}</span>
              <span className="assets-group-detail">By hull type and place; a group opens {FLEET_PAGE_SIZE} hulls at a time.</span>
            </span>
            <span className="assets-group-count" data-testid="fleet-count">
              {counts.format(hulls)} {plural(hulls, 'HULL', 'HULLS')} · {counts.format(groups.length)} {plural(groups.length, 'GROUP', 'GROUPS')}
            </span>
          </button>
          {open ? (
            <div id="assets-fleet-list">
              <WindowedList
                count={layout.total}
                lineHeight={LINE_HEIGHT}
                maxHeight={LINE_HEIGHT * 8}
                lineKey={lineKey}
                lineClass={lineClass}
                renderLine={renderLine}
                className="fleet-scroll"
                testId="fleet-scroll"
                label="Owned fleet by hull type and place"
              />
            </div>
          ) : null}
        </>
      )}
    </section>
  );
});

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ChevronRight, Search } from 'lucide-react';
import { loadAssetSnapshot, type AssetSnapshot, type OwnedShip } from '../../core/esi/characterSync';
import { resolveStationNames, type StationInfo } from '../../core/esi/stationNames';
import { errorSentence } from '../../core/errorSentence';
import type { PilotConnection } from '../../core/session/pilotStore';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { storeShipLookupTypeId } from '../../static/shipLookup';
import { getSystemById } from '../../static/systems';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { OwnedFleet } from './OwnedFleet';
import { buildInventoryIndex, filterInventory, inventoryRowAt, readInventoryRow, type FilterResult, type InventoryIndex } from './inventoryIndex';
import { groupByLocation, labelRanks, locationLabel, sortedGroups, splitLocationKey, type LocationGroup, type LocationLabel } from './locationGroups';
import { typesToLookUp } from './nameLookups';
import { PAGE_SIZE, moreButtonText, plural } from './paging';
import { WindowedList, groupedLineAt, groupedLineKey, layoutGroupedLines } from '../../shell/windowed';
import { resolveTypeNames } from '../../core/esi/typeNames';
import './assets.css';

const LOAD_FAILED = 'Live EVE assets could not be loaded.';
const counts = new Intl.NumberFormat();
const LINE_HEIGHT = 54;

interface AssetsWorkspaceProps {
  onOpenShipLibrary: () => void;
}

const systemName = (systemId: number) => getSystemById(systemId)?.name;

export function AssetsWorkspace({ onOpenShipLibrary }: AssetsWorkspaceProps) {
  // Read once: the shell rebuilds this view whenever the active pilot changes.
  const pilot = useActivePilotOnce();
  if (!pilot) {
    return (
      <div className="dashboard assets-workspace">
        <PageHeader
          eyebrow="MY STUFF"
          title="ASSETS"
          description="Connect an EVE character in Settings to see authorized assets."
          badge={<DataBadge status="UNAVAILABLE" />}
        />
      </div>
    );
  }
  return <PilotAssets pilot={pilot} onOpenShipLibrary={onOpenShipLibrary} />;
}

function PilotAssets({ pilot, onOpenShipLibrary }: { pilot: PilotConnection; onOpenShipLibrary: () => void }) {
  const [snapshot, setSnapshot] = useState<AssetSnapshot | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [stations, setStations] = useState<ReadonlyMap<number, StationInfo>>(() => new Map());
  const [staticNames, setStaticNames] = useState<TypeNameTable | null>(null);
  const [lookedUp, setLookedUp] = useState<ReadonlyMap<number, string>>(() => new Map());
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const [rowCounts, setRowCounts] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [fleetExpanded, setFleetExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const open = useRef(true);
  const askedForNames = useRef(new Set<number>());

  useEffect(() => {
    open.current = true;
    void loadTypeNames().then(
      (table) => open.current && setStaticNames(table),
      () => undefined,
    );
    return () => {
      open.current = false;
    };
  }, [pilot.characterId]);

  // Each read clears the error first; a failure keeps the earlier snapshot behind the error.
  useKeyedRepeatingRead(
    pilot.characterId,
    (characterId) => {
      setError(null);
      return loadAssetSnapshot(characterId);
    },
    setSnapshot,
    (failure) => setError(errorSentence(failure, LOAD_FAILED)),
  );

  const index = useMemo<InventoryIndex | null>(() => (snapshot ? buildInventoryIndex(snapshot.assets) : null), [snapshot]);

  // Each new snapshot resolves the stations its assets sit in.
  useEffect(() => {
    if (!index) return;
    const stationIds: number[] = [];
    for (const key of index.byLocation.keys()) {
      const { locationType, locationId } = splitLocationKey(key);
      const id = Number(locationId);
      if (locationType === 'station' && Number.isSafeInteger(id) && id > 0) stationIds.push(id);
    }
    if (stationIds.length === 0) return;
    void resolveStationNames(stationIds).then((found) => {
      if (open.current) setStations(found);
    });
  }, [index]);

  const nameOf = useCallback(
    (typeId: number) => staticNames?.typeName(typeId) ?? lookedUp.get(typeId),
    [staticNames, lookedUp],
  );

  const previousFilter = useRef<{ index: InventoryIndex; result: FilterResult } | null>(null);
  const filtered = useMemo(() => {
    if (!index) return null;
    const previous = previousFilter.current?.index === index ? previousFilter.current.result : undefined;
    const result = filterInventory(index, search, nameOf, previous);
    previousFilter.current = { index, result };
    return result;
  }, [index, search, nameOf]);

  const labelOf = useMemo(() => {
    const labels = new Map<string, LocationLabel>();
    return (key: string) => {
      let label = labels.get(key);
      if (!label) {
        label = locationLabel(key, stations, systemName);
        labels.set(key, label);
      }
      return label;
    };
  }, [stations]);

  const ranks = useMemo(() => (index ? labelRanks(index.byLocation.keys(), labelOf) : undefined), [index, labelOf]);

  const groups = useMemo<LocationGroup<number>[]>(() => {
    if (!index || !filtered) return [];
    // Every row matches: the index already holds the groups.
    if (filtered.matches === null) return sortedGroups(index.byLocation, labelOf, ranks);
    return groupByLocation(filtered.matches, (i) => index.keys[i], labelOf, ranks);
  }, [index, filtered, labelOf, ranks]);

  const fleetGroups = useMemo<LocationGroup<OwnedShip>[]>(
    () => (snapshot ? groupByLocation(snapshot.ownedShips, (ship) => readInventoryRow(ship).key, labelOf) : []),
    [snapshot, labelOf],
  );

  const layoutGroups = useMemo(() => groups.map((group) => ({ key: group.key, size: group.entries.length })), [groups]);
  const layout = useMemo(
    () => layoutGroupedLines(layoutGroups, expanded, rowCounts, PAGE_SIZE),
    [layoutGroups, expanded, rowCounts],
  );

  const lookUpNames = (key: string) => {
    if (!index || !staticNames) return;
    const members = index.byLocation.get(key) ?? [];
    const wanted = typesToLookUp(
      members.map((i) => index.typeIds[i]),
      (typeId) => nameOf(typeId) !== undefined,
      askedForNames.current,
    );
    if (wanted.length === 0) return;
    for (const typeId of wanted) askedForNames.current.add(typeId);
    void resolveTypeNames(wanted, wanted.length).then((found) => {
      if (!open.current || found.size === 0) return;
      setLookedUp((previous) => new Map([...previous, ...found]));
    });
  };

  const toggleGroup = (key: string) => {
    const opening = !expanded.has(key);
    setExpanded((previous) => {
      const next = new Set(previous);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
    setRowCounts((previous) => (previous.has(key) ? previous : new Map(previous).set(key, PAGE_SIZE)));
    if (opening) window.setTimeout(() => lookUpNames(key), 0);
  };

  const showMore = (key: string) =>
    setRowCounts((previous) => new Map(previous).set(key, (previous.get(key) ?? PAGE_SIZE) + PAGE_SIZE));

  const toggleFleetGroup = useCallback(
    (key: string) =>
      setFleetExpanded((previous) => {
        const next = new Set(previous);
        if (next.has(key)) next.delete(key);
        else next.add(key);
        return next;
      }),
    [],
  );

  const viewHull = useCallback(
    (typeId: number) => {
      storeShipLookupTypeId(typeId);
      onOpenShipLibrary();
    },
    [onOpenShipLibrary],
  );

  const lineKey = useCallback(
    (index: number) => groupedLineKey(layoutGroups, groupedLineAt(layout, layoutGroups, index)),
    [layoutGroups, layout],
  );
  const lineClass = useCallback(
    (index: number) => `inventory-line ${groupedLineAt(layout, layoutGroups, index).kind}`,
    [layoutGroups, layout],
  );

  const renderLine = (lineIndex: number) => {
    const line = groupedLineAt(layout, layoutGroups, lineIndex);
    const group = groups[line.group];
    if (line.kind === 'group') {
      const isOpen = expanded.has(group.key);
      const size = group.entries.length;
      return (
        <button type="button" className="assets-group-toggle" aria-expanded={isOpen} onClick={() => toggleGroup(group.key)}>
          <ChevronRight size={15} className={isOpen ? 'assets-chevron open' : 'assets-chevron'} aria-hidden="true" />
          <span className="assets-group-text">
            <span className="assets-group-label">{group.label}</span>
            <span className="assets-group-detail">{group.detail}</span>
          </span>
          <span className="assets-group-count">
            {counts.format(size)} {plural(size, 'RECORD', 'RECORDS')}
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
    const row = inventoryRowAt(index!, group.entries[line.row]);
    const name = nameOf(row.typeId);
    return (
      <div className="assets-row">
        <span className="assets-row-name">{name ?? `TYPE ${row.typeId}`}</span>
        <span className="assets-row-qty">QTY {row.quantity === null ? '—' : counts.format(row.quantity)}</span>
        <span className="assets-row-meta">
          TYPE {row.typeId} · {row.locationFlag} · {row.singleton ? 'SINGLETON' : 'STACK'}
        </span>
      </div>
    );
  };

  const total = snapshot?.assets.length ?? 0;
  const matching = filtered?.matches === null ? total : (filtered?.matches?.length ?? 0);

  return (
    <div className="dashboard assets-workspace">
      <PageHeader
        eyebrow="MY STUFF · CCP ESI"
        title="ASSETS"
        description={`Assets for ${pilot.characterName}. Item names and station locations resolve automatically from official CCP data when available.`}
        badge={<DataBadge status={snapshot?.status ?? 'UNAVAILABLE'} />}
      />
      <div className="assets-summary">
        <div className="panel assets-figure">
          <span>ASSET RECORDS</span>
          <strong data-testid="asset-records">{snapshot ? counts.format(snapshot.assets.length) : '—'}</strong>
        </div>
        <div className="panel assets-figure">
          <span>OWNED SHIP HULLS</span>
          <strong data-testid="owned-hulls">{snapshot ? counts.format(snapshot.ownedShips.length) : '—'}</strong>
        </div>
      </div>
      {error !== null ? (
        <section className="state-panel error" role="alert">
          <span className="state-mark" aria-hidden="true">
            !
          </span>
          <h2>Assets unavailable</h2>
          <p>{error}</p>
        </section>
      ) : snapshot ? (
        <>
          <OwnedFleet
            status={snapshot.status}
            groups={fleetGroups}
            expanded={fleetExpanded}
            onToggle={toggleFleetGroup}
            onViewHull={viewHull}
          />
          <section className="panel assets-section" aria-labelledby="assets-inventory-heading">
            <div className="assets-section-head">
              <div>
                <p className="eyebrow">CCP ESI · {snapshot.status} · CCP SDE TYPE NAMES</p>
                <h2 id="assets-inventory-heading">Inventory by location</h2>
              </div>
              <div className="assets-search">
                <label htmlFor="assets-search">Search assets</label>
                <div className="assets-search-box">
                  <Search size={14} aria-hidden="true" />
                  <input
                    id="assets-search"
                    type="search"
                    placeholder="Search item, type, or location ID"
                    value={search}
                    onChange={(event) => setSearch(event.target.value)}
                  />
                </div>
              </div>
            </div>
            <p className="assets-note" data-testid="inventory-note">
              {counts.format(matching)} of {counts.format(total)} matching records across {counts.format(groups.length)}{' '}
              {plural(groups.length, 'location', 'locations')}. Asset records are warmed while ORVELLA runs. Locations open from
              the saved response, and any missing type names resolve in small background batches.
            </p>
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
        </>
      ) : (
        <section className="state-panel">
          <span className="state-mark" aria-hidden="true">
            …
          </span>
          <h2>Loading authorized assets</h2>
          <p>ORVELLA is requesting your asset records from CCP.</p>
        </section>
      )}
    </div>
  );
}

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { loadAssetSnapshot, type AssetSnapshot } from '../../core/esi/characterSync';
import { givenNamesOf } from '../../core/esi/assetNames';
import { loadMarketPrices, type MarketPriceTable } from '../../core/esi/marketPriceTable';
import { resolveRegionNames } from '../../core/esi/regionNames';
import { resolveStationNames, type StationInfo } from '../../core/esi/stationNames';
import { errorSentence } from '../../core/errorSentence';
import type { PilotConnection } from '../../core/session/pilotStore';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { getShipByTypeId, isShipType } from '../../static/ships';
import { storeShipLookupTypeId } from '../../static/shipLookup';
import { getSystemById } from '../../static/systems';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { compareNames } from '../../static/nameOrder';
import { resolveTypeNames } from '../../core/esi/typeNames';
import { rowValuesOf, sumValues, unpricedText, worthText } from './assetValues';
import { InventorySection } from './InventorySection';
import { inventoryIndexOf, type InventoryIndex } from './inventoryIndex';
import { OwnedFleet } from './OwnedFleet';
import { buildFleetGroups } from './fleetGroups';
import { typesToLookUp } from './nameLookups';
import { placeLabel, type PlaceLabel } from '../../core/esi/placeLabels';
import './assets.css';

const LOAD_FAILED = 'Live EVE assets could not be loaded.';
const counts = new Intl.NumberFormat();
const hullName = (typeId: number) => getShipByTypeId(typeId)?.name;
const NO_NAMES: ReadonlyMap<number, string> = new Map();

interface AssetsWorkspaceProps {
  onOpenShipLibrary: () => void;
}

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
  const [stations, setStations] = useState<{ names: ReadonlyMap<number, StationInfo>; settled: boolean }>(() => ({
    names: new Map(),
    settled: false,
  }));
  const [regions, setRegions] = useState<ReadonlyMap<number, string>>(() => new Map());
  const [staticNames, setStaticNames] = useState<TypeNameTable | null>(null);
  const [lookedUp, setLookedUp] = useState<ReadonlyMap<number, string>>(() => new Map());
  const [givenNames, setGivenNames] = useState<ReadonlyMap<number, string>>(NO_NAMES);
  const [prices, setPrices] = useState<MarketPriceTable | null>(null);
  const open = useRef(true);
  const askedForNames = useRef(new Set<number>());

  useEffect(() => {
    open.current = true;
    void loadTypeNames().then(
      (table) => open.current && setStaticNames(table),
      () => undefined,
    );
    void loadMarketPrices().then((table) => open.current && setPrices(table));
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

  const table = snapshot?.table;
  const index = useMemo<InventoryIndex | null>(() => (table ? inventoryIndexOf(table) : null), [table]);

  // Each new table: the stations its places name, then their regions; and the names the pilot gave their items.
  useEffect(() => {
    if (!index || !table) return;
    const stationIds: number[] = [];
    const systemIds = new Set<number>();
    for (const place of index.places.places) {
      if (place.id === null) continue;
      if (place.kind === 'station') stationIds.push(place.id);
      if (place.kind === 'solar_system') systemIds.add(place.id);
      if (place.kind === 'structure' && place.systemId !== null) systemIds.add(place.systemId);
    }
    void (async () => {
      const found = stationIds.length > 0 ? await resolveStationNames(stationIds) : new Map<number, StationInfo>();
      if (!open.current) return;
      setStations({ names: found, settled: true });
      for (const station of found.values()) if (station.systemId !== null) systemIds.add(station.systemId);
      const regionIds = new Set<number>();
      for (const systemId of systemIds) {
        const system = getSystemById(systemId);
        if (system) regionIds.add(system.regionId);
      }
      const named = await resolveRegionNames([...regionIds]);
      if (open.current) setRegions(named);
    })();
    void givenNamesOf(pilot.characterId, table, isShipType).then((names) => {
      if (open.current && names.size > 0) setGivenNames(names);
    });
  }, [index, table, pilot.characterId]);

  const typeName = useCallback(
    (typeId: number) => staticNames?.typeName(typeId) ?? lookedUp.get(typeId),
    [staticNames, lookedUp],
  );

  const labels = useMemo<readonly PlaceLabel[]>(() => {
    if (!index) return [];
    const names = {
      stations: stations.names,
      stationsSettled: stations.settled,
      system: getSystemById,
      regionName: (regionId: number) => regions.get(regionId),
    };
    return index.places.places.map((place) => placeLabel(place, names));
  }, [index, stations, regions]);

  // Each place's position in label order, so regrouping compares numbers.
  const ranks = useMemo(() => {
    const order = labels.map((_, slot) => slot).sort((a, b) => compareNames(labels[a].label, labels[b].label));
    const rank = new Int32Array(labels.length);
    order.forEach((slot, position) => (rank[slot] = position));
    return rank;
  }, [labels]);
  const rankOf = useCallback((slot: number) => ranks[slot] ?? 0, [ranks]);

  const values = useMemo(() => (table && prices ? rowValuesOf(table, prices.priceOf) : null), [table, prices]);
  const total = useMemo(() => (values ? sumValues(values, null) : null), [values]);

  const fleetGroups = useMemo(() => (table ? buildFleetGroups(table, hullName, rankOf) : []), [table, rankOf]);

  const lookUpNames = useCallback(
    (rows: Iterable<number>) => {
      if (!table || !staticNames) return;
      const typeIds = (function* () {
        for (const row of rows) yield table.typeId(row);
      })();
      const wanted = typesToLookUp(typeIds, (typeId) => typeName(typeId) !== undefined, askedForNames.current);
      if (wanted.length === 0) return;
      for (const typeId of wanted) askedForNames.current.add(typeId);
      void resolveTypeNames(wanted, wanted.length).then((found) => {
        if (!open.current || found.size === 0) return;
        setLookedUp((previous) => new Map([...previous, ...found]));
      });
    },
    [table, staticNames, typeName],
  );

  const viewHull = useCallback(
    (typeId: number) => {
      storeShipLookupTypeId(typeId);
      onOpenShipLibrary();
    },
    [onOpenShipLibrary],
  );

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
          <strong data-testid="asset-records">{snapshot ? counts.format(snapshot.table.count) : '—'}</strong>
        </div>
        <div className="panel assets-figure">
          <span>OWNED SHIP HULLS</span>
          <strong data-testid="owned-hulls">{snapshot ? counts.format(snapshot.ownedShips.length) : '—'}</strong>
        </div>
        <div className="panel assets-figure">
          <span>ESTIMATED VALUE</span>
          <strong data-testid="total-value">{total ? worthText(total) : '—'}</strong>
          {total && unpricedText(total) !== null ? (
            <small className="assets-figure-source" data-testid="unpriced-records">
              {unpricedText(total)}
            </small>
          ) : null}
          <small className="assets-figure-source" data-testid="value-source">
            {priceSourceText(prices)}
          </small>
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
      ) : snapshot && index ? (
        <>
          <OwnedFleet
            status={snapshot.status}
            table={snapshot.table}
            places={index.places}
            groups={fleetGroups}
            labels={labels}
            typeName={typeName}
            givenNames={givenNames}
            onViewHull={viewHull}
          />
          <InventorySection
            pilotName={pilot.characterName}
            status={snapshot.status}
            index={index}
            labels={labels}
            rankOf={rankOf}
            typeName={typeName}
            givenNames={givenNames}
            values={values}
            prices={prices}
            onOpenRows={lookUpNames}
          />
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

const clock = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

export function priceSourceText(prices: MarketPriceTable | null): string {
  if (!prices) return 'Reading CCP ESI average prices…';
  if (prices.status === 'UNAVAILABLE' || prices.fetchedAt === null) return `${prices.source} · UNAVAILABLE`;
  return `${prices.source} · ${prices.status} · ${clock.format(new Date(prices.fetchedAt))}`;
}

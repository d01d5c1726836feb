import { useCallback, useMemo, useRef, useState } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { errorSentence } from '../../core/errorSentence';
import { HOME_NOT_SAVED, loadRouteHome, saveRouteHome, type RouteHome } from '../../shell/routeHome';
import { useLatestRead } from '../../shell/useLatestRead';
import { useRepeatingRead } from '../../shell/useRepeatingRead';
import { findRoute, type StargateRoute } from '../../static/route';
import { findSystemByName, type SolarSystem } from '../../static/systems';
import {
  loadRouteActivity,
  loadSystemActivity,
  type RouteActivitySnapshot,
  type SystemCommunityActivity,
} from '../../core/activity/routeRisk';
import { MapCanvas } from './MapCanvas';
import { MapFindBox } from './MapFindBox';
import { MapLegend } from './MapLegend';
import { MapRoutePanel } from './MapRoutePanel';
import { mapActivityOf } from './mapActivity';
import { knownSpaceModel } from './mapModel';
import { FIND_ZOOM, panCentredOn, pickSystemIndex, projectAll, zoomAfterWheel, type MapView, type Point } from './mapView';
import { SystemIntelligence } from './SystemIntelligence';
import './map.css';

const START_SYSTEM = 'Brapelille';
const START_DESTINATION = 'Jita';

export function MapWorkspace() {
  const model = knownSpaceModel();
  const [home, setHome] = useState<RouteHome | undefined>(loadRouteHome);
  const [homeError, setHomeError] = useState<string | null>(null);
  const [fromText, setFromText] = useState(() => home?.name ?? START_SYSTEM);
  const [destinationText, setDestinationText] = useState(START_DESTINATION);
  const [findText, setFindText] = useState('');
  const [avoidLowSecurity, setAvoidLowSecurity] = useState(true);
  const [route, setRoute] = useState<StargateRoute | undefined>(() =>
    findRoute(home?.name ?? START_SYSTEM, START_DESTINATION, true),
  );
  const [selected, setSelected] = useState<SolarSystem>(() => findSystemByName(START_SYSTEM) as SolarSystem);
  const [overlay, setOverlay] = useState(false);
  const [snapshot, setSnapshot] = useState<RouteActivitySnapshot | null>(null);
  const [community, setCommunity] = useState<SystemCommunityActivity | null>(null);

  // The view lives in a ref as well, so a click right after a drag picks against the panned map.
  const [view, setViewState] = useState<MapView>({ zoom: 1, panX: 0, panY: 0 });
  const viewRef = useRef(view);
  const setView = useCallback((next: MapView) => {
    viewRef.current = next;
    setViewState(next);
  }, []);
  const canvasSize = useRef({ width: 0, height: 0 });

  useRepeatingRead(loadRouteActivity, setSnapshot, () => setSnapshot(null));
  useLatestRead(selected.id, loadSystemActivity, setCommunity, () => setCommunity(null));

  const routeIndexes = useMemo(
    () => (route ? route.systems.map((system) => model.indexById.get(system.id) as number) : []),
    [route, model],
  );
  const activity = useMemo(() => (snapshot ? mapActivityOf(model, snapshot) : undefined), [snapshot, model]);

  const showRoute = () => {
    setRoute(findRoute(fromText, destinationText, avoidLowSecurity));
    const destination = findSystemByName(destinationText);
    if (destination) setSelected(destination);
  };

  const chooseFound = (system: SolarSystem) => {
    setSelected(system);
    setFindText(system.name);
    const { width, height } = canvasSize.current;
    setView({ zoom: FIND_ZOOM, ...panCentredOn(system, model.bounds, width, height, FIND_ZOOM) });
  };

  const clickAt = (point: Point) => {
    const { width, height } = canvasSize.current;
    const { xs, ys } = projectAll(model.systems, model.bounds, width, height, viewRef.current);
    const index = pickSystemIndex(xs, ys, point);
    if (index !== undefined) setSelected(model.systems[index]);
  };

  const setAsHome = () => {
    const next = { id: selected.id, name: selected.name };
    try {
      saveRouteHome(next);
      setHome(next);
      setHomeError(null);
    } catch (error) {
      setHomeError(errorSentence(error, HOME_NOT_SAVED, 'show'));
    }
  };

  return (
    <div className="dashboard map-workspace">
      <PageHeader
        eyebrow="NEW EDEN / CCP SDE"
        title="MAP"
        description="Pan, zoom, select systems, and visualize a real stargate route. System positions, security and stargate connections are official static CCP data."
        badge={<DataBadge status={snapshot?.status ?? 'STATIC DATA'} />}
      />
      <div className="map-layout">
        <div className="map-stage">
          <MapCanvas
            model={model}
            view={view}
            route={routeIndexes}
            selected={model.indexById.get(selected.id)}
            overlay={overlay}
            activity={activity}
            onResize={(width, height) => {
              canvasSize.current = { width, height };
            }}
            onPanBy={(dx, dy) => {
              const current = viewRef.current;
              setView({ ...current, panX: current.panX + dx, panY: current.panY + dy });
            }}
            onWheel={(deltaY) => {
              const current = viewRef.current;
              setView({ ...current, zoom: zoomAfterWheel(current.zoom, deltaY) });
            }}
            onClickAt={clickAt}
          />
          <MapFindBox findText={findText} onFindChange={setFindText} onChooseFound={chooseFound} />
          <MapLegend overlay={overlay} onOverlayChange={setOverlay} />
        </div>
        {/* Beside the map, scrolling on its own; on a wide page the two panels flank the map. */}
        <div className="map-side">
          <SystemIntelligence
            system={selected}
            route={route}
            snapshot={snapshot}
            community={community}
            homeError={homeError}
            onSetHome={setAsHome}
          />
          <MapRoutePanel
            fromText={fromText}
            destinationText={destinationText}
            home={home}
            avoidLowSecurity={avoidLowSecurity}
            onFromChange={setFromText}
            onDestinationChange={setDestinationText}
            onAvoidChange={setAvoidLowSecurity}
            onUseHome={() => home && setFromText(home.name)}
            onShowRoute={showRoute}
          />
        </div>
      </div>
    </div>
  );
}

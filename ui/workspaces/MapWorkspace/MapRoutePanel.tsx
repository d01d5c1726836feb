import { Home } from 'lucide-react';
import { RouteForm } from '../../shell/RouteForm';
import type { RouteHome } from '../../shell/routeHome';

interface MapRoutePanelProps {
  fromText: string;
  destinationText: string;
  home: RouteHome | undefined;
  avoidLowSecurity: boolean;
  onFromChange: (text: string) => void;
  onDestinationChange: (text: string) => void;
  onAvoidChange: (avoid: boolean) => void;
  onUseHome: () => void;
  onShowRoute: () => void;
}

function TextField(props: { id: string; label: string; value: string; onChange: (text: string) => void }) {
  return (
    <div className="map-field">
      <label htmlFor={props.id}>{props.label}</label>
      <input
        id={props.id}
        value={props.value}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => props.onChange(event.target.value)}
      />
    </div>
  );
}

/** The route overlay's form; typing changes nothing until SHOW ROUTE. */
export function MapRoutePanel(props: MapRoutePanelProps) {
  return (
    <section className="panel map-controls" aria-label="Route overlay">
      <RouteForm
        className="map-route-form"
        avoidLowSecurity={props.avoidLowSecurity}
        onAvoidChange={props.onAvoidChange}
        submitLabel="SHOW ROUTE"
        onSubmit={props.onShowRoute}
      >
        <p className="eyebrow">ROUTE OVERLAY</p>
        <h2>Plan travel</h2>
        <TextField id="map-from" label="FROM" value={props.fromText} onChange={props.onFromChange} />
        <TextField id="map-destination" label="DESTINATION" value={props.destinationText} onChange={props.onDestinationChange} />
        {props.home ? (
          <button type="button" className="outline-action map-use-home" onClick={props.onUseHome}>
            <Home size={12} aria-hidden="true" />
            USE HOME: {props.home.name}
          </button>
        ) : null}
      </RouteForm>
      <p className="map-hint">
        Drag the map to pan. Use the mouse wheel to zoom. The page stays fixed while the pointer is over the map. Activity
        uses CCP snapshots, not a prediction of present danger.
      </p>
    </section>
  );
}

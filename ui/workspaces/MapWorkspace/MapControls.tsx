import { Home, Route } from 'lucide-react';
import type { FormEvent } from 'react';
import type { RouteHome } from '../../shell/routeHome';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { searchSystems, type SolarSystem } from '../../static/systems';

interface MapControlsProps {
  fromText: string;
  destinationText: string;
  findText: string;
  home: RouteHome | undefined;
  avoidLowSecurity: boolean;
  overlay: boolean;
  onFromChange: (text: string) => void;
  onDestinationChange: (text: string) => void;
  onFindChange: (text: string) => void;
  onAvoidChange: (avoid: boolean) => void;
  onOverlayChange: (overlay: boolean) => void;
  onUseHome: () => void;
  onShowRoute: () => void;
  onChooseFound: (system: SolarSystem) => void;
}

function TextField(props: { id: string; label: string; value: string; placeholder?: string; onChange: (text: string) => void }) {
  return (
    <div className="map-field">
      <label htmlFor={props.id}>{props.label}</label>
      <input
        id={props.id}
        value={props.value}
        placeholder={props.placeholder}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => props.onChange(event.target.value)}
      />
    </div>
  );
}

export function MapControls(props: MapControlsProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    props.onShowRoute();
  };
  return (
    <aside className="panel map-controls">
      <form className="map-route-form" onSubmit={submit}>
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
        <label className="check-row">
          <input
            type="checkbox"
            checked={props.avoidLowSecurity}
            onChange={(event) => props.onAvoidChange(event.target.checked)}
          />
          AVOID LOW-SEC AND NULL-SEC WHERE POSSIBLE
        </label>
        <button type="submit" className="primary-action">
          <Route size={14} aria-hidden="true" />
          SHOW ROUTE
        </button>
      </form>
      <hr className="map-rule" />
      <label className="check-row">
        <input type="checkbox" checked={props.overlay} onChange={(event) => props.onOverlayChange(event.target.checked)} />
        CCP TRAFFIC + DESTRUCTION CONTEXT
      </label>
      <div className="map-field">
        <label htmlFor="map-find">FIND SYSTEM</label>
        <input
          id="map-find"
          value={props.findText}
          placeholder="Search New Eden"
          autoComplete="off"
          spellCheck={false}
          onChange={(event) => props.onFindChange(event.target.value)}
        />
        <SystemSuggestionList
          systems={searchSystems(props.findText)}
          securityWord=" sec"
          label="FIND SYSTEM suggestions"
          onChoose={props.onChooseFound}
        />
      </div>
      <p className="map-hint">
        Drag the map to pan. Use the mouse wheel to zoom. The page stays fixed while the pointer is over the map. Activity
        uses CCP snapshots, not a prediction of present danger.
      </p>
    </aside>
  );
}

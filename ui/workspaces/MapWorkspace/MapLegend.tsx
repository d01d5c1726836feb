import { ROUTE_SYSTEM_COLOUR, securityColour } from './mapStyle';

const ENTRIES = [
  { label: 'High-sec', colour: securityColour(1) },
  { label: 'Low-sec', colour: securityColour(0.3) },
  { label: 'Null-sec', colour: securityColour(-1) },
  { label: 'Route', colour: ROUTE_SYSTEM_COLOUR },
];

interface MapLegendProps {
  overlay: boolean;
  onOverlayChange: (overlay: boolean) => void;
}

/** Along the map's bottom edge: what the colours mean, and the activity overlay's switch. */
export function MapLegend({ overlay, onOverlayChange }: MapLegendProps) {
  return (
    <div className="map-key">
      <ul className="map-legend" aria-label="Map legend">
        {ENTRIES.map((entry) => (
          <li key={entry.label}>
            <span className="map-legend-dot" style={{ background: entry.colour }} aria-hidden="true" />
            {entry.label}
          </li>
        ))}
      </ul>
      <label className="check-row map-overlay-switch">
        <input type="checkbox" checked={overlay} onChange={(event) => onOverlayChange(event.target.checked)} />
        CCP TRAFFIC + DESTRUCTION CONTEXT
      </label>
    </div>
  );
}

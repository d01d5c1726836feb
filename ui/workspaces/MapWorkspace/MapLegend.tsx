import { ROUTE_SYSTEM_COLOUR, securityColour } from './mapStyle';

const ENTRIES = [
  { label: 'High-sec', colour: securityColour(1) },
  { label: 'Low-sec', colour: securityColour(0.3) },
  { label: 'Null-sec', colour: securityColour(-1) },
  { label: 'Route', colour: ROUTE_SYSTEM_COLOUR },
];

export function MapLegend() {
  return (
    <ul className="map-legend" aria-label="Map legend">
      {ENTRIES.map((entry) => (
        <li key={entry.label}>
          <span className="map-legend-dot" style={{ background: entry.colour }} aria-hidden="true" />
          {entry.label}
        </li>
      ))}
    </ul>
  );
}

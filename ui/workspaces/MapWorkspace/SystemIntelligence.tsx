import { ExternalLink } from 'lucide-react';
import { regionName } from '../../static/regions';
import { formatSecurity } from '../../static/securityStatus';
import { jumpCount, routeDestination, routeStart, type StargateRoute } from '../../static/route';
import type { SolarSystem } from '../../static/systems';
import {
  scoreRouteActivity,
  systemJumpsIn,
  systemKillsIn,
  type RouteActivitySnapshot,
  type SystemCommunityActivity,
} from '../../core/activity/routeRisk';
import { OutsideLink } from '../../shell/OutsideLink';
import { securityColour } from './mapStyle';
import { countText } from '../../shell/countText';

interface SystemIntelligenceProps {
  system: SolarSystem;
  route: StargateRoute | undefined;
  snapshot: RouteActivitySnapshot | null;
  community: SystemCommunityActivity | null;
  homeError: string | null;
  onSetHome: () => void;
}

const count = (value: number) => value.toLocaleString();

function Row({ label, value }: { label: string; value: string | number }) {
  return (
    <div className="map-fact">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

export function SystemIntelligence({ system, route, snapshot, community, homeError, onSetHome }: SystemIntelligenceProps) {
  const onRoute = route?.systems.some((stop) => stop.id === system.id) ?? false;
  const kills = snapshot ? systemKillsIn(snapshot, system.id) : null;
  const score = route && snapshot ? scoreRouteActivity(route.systems, snapshot) : null;
  // A record still loading for the previous selection is not shown under this one.
  const record = community && community.systemId === system.id ? community : null;
  return (
    <aside className="panel map-intelligence" aria-label="System intelligence">
      <p className="eyebrow">SYSTEM INTELLIGENCE</p>
      <h2 className="map-system-name">{system.name}</h2>
      <p className="map-system-security" style={{ color: securityColour(system.security) }}>
        {formatSecurity(system.security)} security
      </p>
      <dl className="map-facts">
        <Row label="Region" value={regionName(system.regionId) ?? 'UNAVAILABLE'} />
        <Row label="Region ID" value={system.regionId} />
        <Row label="System ID" value={system.id} />
        <Row label="Route status" value={onRoute ? 'ON CURRENT ROUTE' : 'NOT ON CURRENT ROUTE'} />
        {snapshot && kills ? (
          <>
            <Row label="CCP jumps" value={count(systemJumpsIn(snapshot, system.id))} />
            <Row label="Ship / pod destruction" value={`${count(kills.shipKills)} / ${count(kills.podKills)}`} />
          </>
        ) : null}
      </dl>
      <button type="button" className="outline-action map-set-home" onClick={onSetHome}>
        SET {system.name.toUpperCase()} AS HOME
      </button>
      {homeError ? (
        <p className="map-error" role="alert">
          {homeError}
        </p>
      ) : null}
      {record ? (
        <section className="map-box map-community">
          <p className="map-box-title">{count(record.reportedPvpLosses)} REPORTED PvP LOSSES / 24H</p>
          <p>{record.status} · zKillboard historical context</p>
          <OutsideLink href={record.sourceUrl}>
            VIEW SOURCE <ExternalLink size={11} aria-hidden="true" />
          </OutsideLink>
        </section>
      ) : null}
      {score ? (
        <section className={`map-box route-risk-score ${score.rating.toLowerCase()}`}>
          <p className="map-box-title">{score.rating} ROUTE CONTEXT</p>
          <p>
            {count(score.shipKills)} ship / {count(score.podKills)} pod destruction · snapshot only
          </p>
        </section>
      ) : null}
      {route ? (
        <section className="map-box map-route-box">
          <p className="map-box-title">{countText(jumpCount(route), 'jump', 'jumps')}</p>
          <p>
            {routeStart(route).name} → {routeDestination(route).name}
          </p>
        </section>
      ) : null}
      <p className="map-note">
        Security and topology: STATIC DATA / CCP SDE. Activity: {snapshot?.status ?? 'UNAVAILABLE'} / CCP ESI snapshot.
        Community losses are historical evidence only. Home is a local manual preference.
      </p>
    </aside>
  );
}

import { ExternalLink } from 'lucide-react';
import { formatCompactNumber } from '../../shell/compactNumber';
import { OutsideLink } from '../../shell/OutsideLink';
import { formatSecurity } from '../../static/securityStatus';
import { jumpCount } from '../../static/route';
import { newestReport } from './newestReport';
import { avoidanceNote, avoidListNote, routeEnds, securitySummary, type PlannedRoute } from './routePlanner';
import {
  scoreRouteActivity,
  systemJumpsIn,
  systemKillsIn,
  type RouteActivitySnapshot,
  type SystemCommunityActivity,
} from '../../core/activity/routeRisk';
import { countText } from '../../shell/countText';

interface RouteResultProps {
  planned: PlannedRoute | null;
  message: string | null;
  snapshot: RouteActivitySnapshot | null;
  activityError: string | null;
  community: SystemCommunityActivity | null;
  communityError: string | null;
}

const localTime = (iso: string) => new Date(iso).toLocaleTimeString();
const localDateTime = (iso: string) => new Date(iso).toLocaleString();
const count = (value: number) => value.toLocaleString();

function ActivityBox({ planned, snapshot }: { planned: PlannedRoute; snapshot: RouteActivitySnapshot }) {
  const score = scoreRouteActivity(planned.route.systems, snapshot);
  return (
    <section className={`route-risk-score ${score.rating.toLowerCase()}`} aria-label="Route activity">
      <p className="route-risk-rating">{score.rating} ACTIVITY CONTEXT</p>
      <p className="route-risk-figures">
        {countText(score.shipKills, 'ship kill', 'ship kills')} · {countText(score.podKills, 'pod kill', 'pod kills')} ·{' '}
        {countText(score.busySystems, 'busy system', 'busy systems')}
      </p>
      <p className="route-why">WHY?</p>
      <dl className="route-factors">
        {score.factors.map((factor) => (
          <div key={factor.label}>
            <dt>{factor.label}</dt>
            <dd>{factor.detail}</dd>
          </div>
        ))}
      </dl>
      <p className="route-box-note">Transparent current-snapshot context, not a prediction or a 24-hour total.</p>
    </section>
  );
}

function CommunityBox({ record }: { record: SystemCommunityActivity }) {
  const newest = newestReport(record);
  return (
    <section className="route-community" aria-label="Community destruction context">
      <p className="eyebrow">COMMUNITY DESTRUCTION CONTEXT · DESTINATION</p>
      <p className="route-community-figure">{countText(record.reportedPvpLosses, 'reported PvP loss', 'reported PvP losses')} in the last 24 hours</p>
      <p className="route-why">WHY?</p>
      <dl className="route-factors">
        <div>
          <dt>Reported losses</dt>
          <dd>{count(record.reportedPvpLosses)} non-NPC killmails returned by zKillboard</dd>
        </div>
        <div>
          <dt>Estimated destroyed value</dt>
          <dd>{formatCompactNumber(record.estimatedDestroyedValue)} ISK across returned reports</dd>
        </div>
        <div>
          <dt>Newest report</dt>
          <dd className="route-newest-report">{'at' in newest ? localDateTime(newest.at) : newest.text}</dd>
        </div>
      </dl>
      <p className="route-box-note">
        {record.status} · zKillboard · fetched {localTime(record.fetchedAt)} · historical evidence only, not proof of present
        danger.
      </p>
      <OutsideLink className="outline-action route-community-link" href={record.sourceUrl}>
        VIEW ON zKILLBOARD
        <ExternalLink size={12} aria-hidden="true" />
      </OutsideLink>
    </section>
  );
}

export function RouteResult({ planned, message, snapshot, activityError, community, communityError }: RouteResultProps) {
  if (message) {
    return (
      <section className="panel route-result" aria-live="polite">
        <p className="route-message" role="alert">
          {message}
        </p>
      </section>
    );
  }
  if (!planned) return <section className="panel route-result" />;
  const { route } = planned;
  return (
    <section className="panel route-result" aria-live="polite">
      <p className="eyebrow">ROUTE RESULT · CCP SDE</p>
      <h2 className="route-jumps">{countText(jumpCount(route), 'jump', 'jumps')}</h2>
      <p className="route-ends">{routeEnds(route)}</p>
      <p className="route-security">{securitySummary(route)}</p>
      <p className="route-avoidance">{avoidanceNote(planned.avoidLowSecurity)}</p>
      {avoidListNote(planned) ? <p className="route-avoid-note">{avoidListNote(planned)}</p> : null}
      {snapshot ? <ActivityBox planned={planned} snapshot={snapshot} /> : null}
      {community ? <CommunityBox record={community} /> : null}
      {communityError ? <p className="route-error community-error">{communityError}</p> : null}
      {activityError ? (
        <p className="route-error activity-error">{activityError}</p>
      ) : snapshot ? (
        <p className="route-activity-status">
          {snapshot.status} · CCP ESI snapshot · refreshed automatically · {localTime(snapshot.fetchedAt)}
        </p>
      ) : null}
      <ol className="route-stops" start={0}>
        {route.systems.map((system, index) => {
          const kills = snapshot ? systemKillsIn(snapshot, system.id) : null;
          return (
            <li key={system.id}>
              <span className="route-stop-number">{index}</span>
              <span className="route-stop-name">{system.name}</span>
              <span className="route-stop-facts">
                {formatSecurity(system.security)} sec
                {snapshot && kills
                  ? ` · ${countText(systemJumpsIn(snapshot, system.id), 'jump', 'jumps')} · ${count(kills.shipKills)} ship / ${count(kills.podKills)} pod kills`
                  : ''}
              </span>
            </li>
          );
        })}
      </ol>
    </section>
  );
}

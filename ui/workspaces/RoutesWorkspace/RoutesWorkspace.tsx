import { useCallback, useState } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { useLatestRead } from '../../shell/useLatestRead';
import { useRepeatingRead } from '../../shell/useRepeatingRead';
import { AvoidListPanel } from './AvoidListPanel';
import { RoutePlannerForm } from './RoutePlannerForm';
import { addToAvoidList, AVOID_NOT_SAVED, loadAvoidList, removeFromAvoidList, saveAvoidList } from './routeAvoidList';
import { RouteResult } from './RouteResult';
import { calculateRoute, type PlannedRoute } from './routePlanner';
import { routeDestination } from '../../static/route';
import type { SolarSystem } from '../../static/systems';
import { errorSentence } from '../../core/errorSentence';
import { loadRouteActivity, loadSystemActivity, type RouteActivitySnapshot, type SystemCommunityActivity } from '../../core/activity/routeRisk';
import './routes.css';

export const ACTIVITY_ERROR = 'Live CCP route activity is temporarily unavailable.';
export const COMMUNITY_ERROR = 'Community destruction context is temporarily unavailable.';

const INITIAL_FROM = 'Brapelille';
const INITIAL_TO = 'Jita';

export function RoutesWorkspace() {
  const [fromText, setFromText] = useState(INITIAL_FROM);
  const [toText, setToText] = useState(INITIAL_TO);
  const [avoidLowSecurity, setAvoidLowSecurity] = useState(true);
  const [avoidList, setAvoidList] = useState<SolarSystem[]>(loadAvoidList);
  const [avoidMessage, setAvoidMessage] = useState<string | null>(null);
  const [planned, setPlanned] = useState<PlannedRoute | null>(
    () => calculateRoute(INITIAL_FROM, INITIAL_TO, true, avoidList).planned,
  );
  const [message, setMessage] = useState<string | null>(null);
  const [snapshot, setSnapshot] = useState<RouteActivitySnapshot | null>(null);
  const [activityError, setActivityError] = useState<string | null>(null);
  const [community, setCommunity] = useState<SystemCommunityActivity | null>(null);
  const [communityError, setCommunityError] = useState<string | null>(null);

  useRepeatingRead(
    loadRouteActivity,
    (next) => {
      setSnapshot(next);
      setActivityError(null);
    },
    () => setActivityError(ACTIVITY_ERROR),
  );

  // Keyed by the route object itself: a new calculation asks again even for the same destination.
  useLatestRead(
    planned ?? undefined,
    useCallback((current: PlannedRoute) => loadSystemActivity(routeDestination(current.route).id), []),
    (record) => {
      setCommunity(record);
      setCommunityError(null);
    },
    () => {
      setCommunity(null);
      setCommunityError(COMMUNITY_ERROR);
    },
  );

  // The list changes at once in this view; a refused write says so and keeps the change for this run.
  const changeAvoidList = (next: SolarSystem[]) => {
    setAvoidList(next);
    try {
      saveAvoidList(next);
      setAvoidMessage(null);
    } catch (error) {
      setAvoidMessage(errorSentence(error, AVOID_NOT_SAVED, 'show'));
    }
  };
  const addAvoided = (text: string) => {
    const change = addToAvoidList(avoidList, text);
    if (change.systems === null) {
      setAvoidMessage(change.message);
      return false;
    }
    changeAvoidList(change.systems);
    return true;
  };

  const calculate = () => {
    const result = calculateRoute(fromText, toText, avoidLowSecurity, avoidList);
    setPlanned(result.planned);
    setMessage(result.message);
    // The record shown belongs to the old destination until the new one arrives.
    setCommunity(null);
    setCommunityError(null);
  };

  return (
    <div className="dashboard routes-workspace">
      <PageHeader
        eyebrow="NEW EDEN NAVIGATION"
        title="ROUTES"
        description="Official static route graph with automatic CCP activity snapshots and optional community destruction context."
        badge={<DataBadge status={snapshot?.status ?? 'STATIC DATA'} />}
      />
      <div className="routes-layout">
        <div className="routes-side">
          <RoutePlannerForm
            fromText={fromText}
            toText={toText}
            avoidLowSecurity={avoidLowSecurity}
            onFromChange={setFromText}
            onToChange={setToText}
            onAvoidChange={setAvoidLowSecurity}
            onCalculate={calculate}
          />
          <AvoidListPanel
            systems={avoidList}
            message={avoidMessage}
            onAdd={addAvoided}
            onRemove={(system) => changeAvoidList(removeFromAvoidList(avoidList, system.id))}
          />
        </div>
        <RouteResult
          planned={planned}
          message={message}
          snapshot={snapshot}
          activityError={activityError}
          community={community}
          communityError={communityError}
        />
      </div>
    </div>
  );
}

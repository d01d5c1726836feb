import { useCallback, useEffect, useMemo, useState } from 'react';
import { loadAssetSnapshot, loadTrainingSnapshot, type AssetSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { givenNamesOf } from '../../core/esi/assetNames';
import { placeOfItem } from '../../core/esi/assetPlaces';
import type { PlaceNames } from '../../core/esi/placeLabels';
import { resolveStationNames, type StationInfo } from '../../core/esi/stationNames';
import { errorSentence } from '../../core/errorSentence';
import { readActivePilot, type PilotConnection } from '../../core/session/pilotStore';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { TrainingTime } from '../../shell/TrainingTime';
import { loadDraftActivity, loadOperationDraft, saveDraftActivity, TIME_WINDOWS, type TimeWindow } from '../../shell/operationDraft';
import { loadRouteHome } from '../../shell/routeHome';
import { useLatestRead } from '../../shell/useLatestRead';
import { useRepeatingRead } from '../../shell/useRepeatingRead';
import { checkEligibility, namedRequirements, namedTrainedSkills, skillLevelsText } from '../../static/eligibility';
import { ACTIVITY_CODES, type ActivityCode } from '../../static/hullActivities';
import { findRoute, jumpCount } from '../../static/route';
import { getShipByTypeId, isShipType } from '../../static/ships';
import { findSystemByName, getSystemById, searchSystems } from '../../static/systems';
import {
  loadRouteActivity,
  loadSystemActivity,
  scoreRouteActivity,
  type RouteActivitySnapshot,
  type SystemCommunityActivity,
} from '../../core/activity/routeRisk';
import { OperationHistoryList } from './OperationHistoryList';
import { addOperation, loadOperationHistory, OPERATION_NOT_SAVED, type PlannedOperation, type StoredOperation } from './operationHistory';
import {
  draftMatches,
  eligibleShips,
  initialPlan,
  NOT_SAVED_YET,
  planningOrigin,
  PREFLIGHT,
  reconcileShip,
  riskLine,
  savedMessage,
  travelLine,
} from './planRules';
import { shipOptionTexts, shortPlaceName } from './shipChoices';
import './plan.css';
import { countText } from '../../shell/countText';

export function PlanWorkspace() {
  // Read once: the shell rebuilds this view whenever the active pilot changes.
  const pilot = readActivePilot();
  if (pilot) return <PlanBoard pilot={pilot} />;
  return (
    <div className="dashboard plan-workspace">
      <PageHeader
        eyebrow="PLAYER PLAN / REAL-DATA FOUNDATION"
        title="PLAN"
        description="Build a manual EVE operation from what ORVELLA can verify. Every game action remains yours."
        badge={<DataBadge status="UNAVAILABLE" />}
      />
      <section className="state-panel">
        <h2>Connect a character first</h2>
        <p>PLAN needs a connected character to verify owned ships and skills. No substitute data is shown.</p>
      </section>
    </div>
  );
}

function PlanBoard({ pilot }: { pilot: PilotConnection }) {
  const [draft] = useState(() => loadOperationDraft(pilot.characterId));
  const [home] = useState(() => loadRouteHome());
  const [start] = useState(() => initialPlan(draft, loadDraftActivity()));
  const [activity, setActivity] = useState<ActivityCode>(start.activity);
  const [timeWindow, setTimeWindow] = useState<TimeWindow>(start.timeWindow);
  const [destination, setDestination] = useState(start.destination);
  const [shipItemId, setShipItemId] = useState<number | undefined>(start.shipItemId);
  const [assets, setAssets] = useState<AssetSnapshot>();
  const [training, setTraining] = useState<TrainingSnapshot>();
  const [activitySnapshot, setActivitySnapshot] = useState<RouteActivitySnapshot>();
  const [community, setCommunity] = useState<SystemCommunityActivity>();
  const [history, setHistory] = useState<StoredOperation[]>(() => loadOperationHistory());
  const [message, setMessage] = useState<string | null>(null);
  const [givenNames, setGivenNames] = useState<ReadonlyMap<number, string>>(new Map());
  const [stations, setStations] = useState<{ names: ReadonlyMap<number, StationInfo>; settled: boolean }>({
    names: new Map(),
    settled: false,
  });

  useRepeatingRead(
    () => Promise.allSettled([loadAssetSnapshot(pilot.characterId), loadTrainingSnapshot(pilot.characterId), loadRouteActivity()]),
    ([nextAssets, nextTraining, nextActivity]) => {
      if (nextAssets.status === 'fulfilled') setAssets(nextAssets.value);
      if (nextTraining.status === 'fulfilled') setTraining(nextTraining.value);
      if (nextActivity.status === 'fulfilled') setActivitySnapshot(nextActivity.value);
    },
    () => undefined,
  );

  const eligible = useMemo(() => (assets ? eligibleShips(assets.ownedShips, activity) : undefined), [assets, activity]);

  // Each new asset table: the names of the stations the ships sit in, and the names the pilot gave them.
  const table = assets?.table;
  const ownedShips = assets?.ownedShips;
  useEffect(() => {
    if (!table || !ownedShips) return;
    let open = true;
    const itemIds = ownedShips.map((entry) => entry.item_id);
    const stationIds = new Set<number>();
    for (const itemId of itemIds) {
      const place = placeOfItem(table, itemId);
      if (place?.kind === 'station' && place.id !== null) stationIds.add(place.id);
    }
    void resolveStationNames([...stationIds]).then(
      (found) => {
        if (open) setStations({ names: found, settled: true });
      },
      () => {
        if (open) setStations((known) => ({ ...known, settled: true }));
      },
    );
    // The names MY STUFF reads too: asked once per asset table, however often PLAN opens.
    void givenNamesOf(pilot.characterId, table, isShipType).then((found) => {
      if (open && found.size > 0) setGivenNames(found);
    });
    return () => {
      open = false;
    };
  }, [table, ownedShips, pilot.characterId]);

  const shipTexts = useMemo(() => {
    const names: PlaceNames = { stations: stations.names, stationsSettled: stations.settled, system: getSystemById, regionName: () => undefined };
    const placeName = (itemId: number) => {
      const place = table ? placeOfItem(table, itemId) : undefined;
      return place ? shortPlaceName(place, names) : undefined;
    };
    return shipOptionTexts(eligible ?? [], (itemId) => givenNames.get(itemId), placeName);
  }, [eligible, table, stations, givenNames]);
  // Waits for the first snapshot so that a draft's ship is not dropped before the list exists.
  useEffect(() => {
    setShipItemId((current) => reconcileShip(current, eligible));
  }, [eligible]);

  const matched = findSystemByName(destination);
  const destinationSystemId = matched?.id;
  useLatestRead(
    destinationSystemId,
    useCallback((id: number) => loadSystemActivity(id), []),
    setCommunity,
    () => setCommunity(undefined),
  );

  const ship = eligible?.find((entry) => entry.item_id === shipItemId);
  const hull = ship ? getShipByTypeId(ship.type_id) : undefined;
  const readiness =
    hull && training ? checkEligibility(namedRequirements(hull.requirements), namedTrainedSkills(training.skills.skills)) : undefined;
  const origin = planningOrigin(draft, shipItemId, home);
  const route = origin && destination.trim() !== '' ? findRoute(origin, destination, true) : undefined;
  const risk = route && activitySnapshot ? scoreRouteActivity(route.systems, activitySnapshot) : undefined;
  const showBrief = draftMatches(draft, activity, shipItemId);
  const canSave = ship !== undefined && (destination.trim() === '' || matched !== undefined);
  const suggestions = destination.trim().length > 1 && !matched ? searchSystems(destination.trim(), 8) : [];

  const chooseActivity = (next: ActivityCode) => {
    setActivity(next);
    try {
      saveDraftActivity(next);
    } catch {
      // Remembering the activity for the next visit is a convenience; the plan itself is unaffected.
    }
  };

  const save = () => {
    if (!canSave || !ship) {
      setMessage(NOT_SAVED_YET);
      return;
    }
    const operation: PlannedOperation = {
      id: crypto.randomUUID(),
      createdAt: new Date().toISOString(),
      activity,
      characterName: pilot.characterName,
      characterId: pilot.characterId,
      shipName: ship.name,
      shipItemId: ship.item_id,
      destinationName: matched?.name ?? null,
      routeJumps: route ? jumpCount(route) : null,
      timeWindow,
      ...(showBrief && draft ? { preparationContext: draft.context, preparationChecklist: [...draft.checklist] } : {}),
    };
    try {
      setHistory(addOperation(operation));
      setMessage(savedMessage(activity, matched?.name, route !== undefined));
    } catch (error) {
      setMessage(errorSentence(error, OPERATION_NOT_SAVED, 'show'));
    }
  };

  return (
    <div className="dashboard plan-workspace">
      <PageHeader
        eyebrow="PLAYER PLAN / REAL-DATA FOUNDATION"
        title="PLAN"
        description="Build a manual EVE operation from what ORVELLA can verify. Every game action remains yours."
        badge={<DataBadge status={assets?.status ?? 'UNAVAILABLE'} />}
      />
      <div className="plan-layout">
        <section className="plan-builder" aria-label="Build operation">
          <p className="eyebrow">BUILD OPERATION</p>
          <h2>What are you doing?</h2>
          <div className="toggle-row" role="group" aria-label="Activity">
            {ACTIVITY_CODES.map((code) => (
              <button key={code} type="button" className={code === activity ? 'active' : ''} aria-pressed={code === activity} onClick={() => chooseActivity(code)}>
                {code}
              </button>
            ))}
          </div>
          <p className="eyebrow">AVAILABLE TIME</p>
          <div className="toggle-row" role="group" aria-label="Available time">
            {TIME_WINDOWS.map((window) => (
              <button key={window} type="button" className={window === timeWindow ? 'active' : ''} aria-pressed={window === timeWindow} onClick={() => setTimeWindow(window)}>
                {window}
              </button>
            ))}
          </div>
          <p className="command-note">This is your planning input, not a promised completion time. Travel and setup are not automatically predicted.</p>
          <label>
            PILOT
            <input readOnly value={pilot.characterName} />
          </label>
          <label>
            OWNED SHIP
            <select value={ship ? String(ship.item_id) : ''} onChange={(event) => setShipItemId(event.target.value === '' ? undefined : Number(event.target.value))}>
              <option value="">{eligible ? 'Choose an owned ship' : 'Owned ships unavailable'}</option>
              {(eligible ?? []).map((entry) => (
                <option key={entry.item_id} value={String(entry.item_id)}>
                  {shipTexts.get(entry.item_id) ?? `${entry.name} · #${entry.item_id}`}
                </option>
              ))}
            </select>
          </label>
          <label>
            DESTINATION (OPTIONAL)
            <input value={destination} placeholder="Decide later, or search a system" onChange={(event) => setDestination(event.target.value)} />
          </label>
          <SystemSuggestionList systems={suggestions} securityWord=" security" label="Destination suggestions" onChoose={(system) => setDestination(system.name)} />
          <button type="button" className="primary-action" onClick={save}>
            {canSave ? 'SAVE OPERATION' : 'CHECK & SAVE'}
          </button>
          {message && (
            <p className={message.startsWith('Saved:') ? 'plan-message success' : 'plan-message form-error'} role="status">
              {message}
            </p>
          )}
          <p className="command-note">
            Character skills/assets refresh automatically while this view is open. Route topology is CCP static data; activity is a CCP snapshot when available.
          </p>
        </section>
        <section className="plan-result-column" aria-label="Operation checks">
          {showBrief && draft && (
            <div className="plan-brief">
              <p className="eyebrow">COMMAND PREPARATION BRIEF</p>
              <p>{draft.context}</p>
              <ol>
                {draft.checklist.map((step, index) => (
                  <li key={index}>{step}</li>
                ))}
              </ol>
              <p className="command-note">This brief records your Command selection. Recheck it if you change the ship or activity below.</p>
            </div>
          )}
          <p className="eyebrow">{activity} OPERATION</p>
          <h2>{ship?.name ?? 'SHIP UNAVAILABLE'}</h2>
          <p>
            {pilot.characterName} · {matched?.name ?? (destination.trim() || 'Destination undecided')} · {timeWindow} available
          </p>
          <dl className="plan-checks">
            <dt>OWNERSHIP</dt>
            <dd>{ship && assets ? `YES · ${assets.status} CCP ESI asset record` : 'UNAVAILABLE · choose a verified owned hull'}</dd>
            <dt>SHIP READINESS</dt>
            <dd>
              {readiness
                ? readiness.ready
                  ? 'HULL SKILLS MET · fitted equipment and operation readiness still need verification'
                  : `PARTIAL · missing ${skillLevelsText(readiness.missing, ', ')}`
                : 'UNAVAILABLE · live skills or selected hull requirements are not available'}
              {hull && readiness && !readiness.ready ? <TrainingTime requirements={hull.requirements} training={training} /> : null}
            </dd>
            <dt>TRAVEL</dt>
            <dd>{travelLine(route ? jumpCount(route) : undefined, origin, destination)}</dd>
            <dt>RISK CONTEXT</dt>
            <dd>
{riskLine(risk, route !== undefined, destination)}
            </dd>
            <dt>COMMUNITY CONTEXT</dt>
            <dd>
              {community && community.systemId === destinationSystemId
                ? `${countText(community.reportedPvpLosses, 'reported PvP loss', 'reported PvP losses')} at destination in the last 24 hours · ${community.status} / zKillboard · historical evidence only`
                : 'UNAVAILABLE · zKillboard destination context is not available'}
            </dd>
          </dl>
          <OperationHistoryList entries={history} onChange={setHistory} />
          <div className="plan-preflight">
            <p className="eyebrow">{activity} PRE-FLIGHT</p>
            <h3>Before you leave</h3>
            <ol>
              {PREFLIGHT[activity].map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ol>
            <p className="command-note">ORVELLA tracks and explains; it never navigates, mines, scans, fights, or controls the EVE client.</p>
          </div>
        </section>
      </div>
    </div>
  );
}

import { UserPlus } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { tradeHubByName, DEFAULT_TRADE_HUB } from '../../core/esi/marketPrices';
import { errorSentence } from '../../core/errorSentence';
import { readActivePilot, type PilotConnection } from '../../core/session/pilotStore';
import { minableResources } from '../../static/resources';
import { getShipByTypeId } from '../../static/ships';
import { findRoute, jumpCount } from '../../static/route';
import { findSystemByName, searchSystems } from '../../static/systems';
import { CandidateEvidence } from './CandidateEvidence';
import { buildOperationDraft } from './operationBrief';
import {
  ACTIVITY_TITLES,
  computeCandidates,
  type CandidateFilter,
} from './operationCandidates';
import { DRAFT_NOT_SAVED, saveOperationDraft, TIME_WINDOWS, type TimeWindow } from '../../shell/operationDraft';
import { firstPilotToFly, otherPilotsForHull } from './otherPilots';
import { loadRouteHome } from '../../shell/routeHome';
import { useCommandData, usePriceContext } from './useCommandData';
import { DataBadge } from '../../shell/DataBadge';
import { RefreshFailedNote } from '../../shell/RefreshFailedNote';
import { readOtherPilotsStoredSkills, type StoredPilotSkills } from '../../shell/otherPilotsStoredSkills';
import { PageHeader } from '../../shell/PageHeader';
import type { SectionLabel } from '../../shell/sections';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { pilotTrainingOf } from '../../shell/trainedSkills';
import { TypeImage } from '../../shell/TypeImage';
import './command.css';
import { countText } from '../../shell/countText';

interface CommandWorkspaceProps {
  onNavigate: (section: SectionLabel) => void;
}

const FILTERS: readonly [CandidateFilter, string][] = [
  ['ALL', 'All options'],
  ['MINE', 'Mine'],
  ['HAUL', 'Haul'],
  ['EXPLORE', 'Explore'],
];
const PAGE = 5;

export function CommandWorkspace({ onNavigate }: CommandWorkspaceProps) {
  // Read once: the shell rebuilds this view whenever the active pilot changes.
  const pilot = readActivePilot();
  if (pilot) return <OperationBoard pilot={pilot} onNavigate={onNavigate} />;
  return (
    <div className="dashboard command-dashboard">
      <PageHeader title="COMMAND" />
      <section className="state-panel">
        <UserPlus size={30} strokeWidth={1.5} aria-hidden="true" />
        <h2>No connected character</h2>
        <p>Connect an EVE character in Settings to find options using your ships, skills and locations.</p>
        <button type="button" className="outline-action" onClick={() => onNavigate('SETTINGS')}>
          OPEN SETTINGS
        </button>
      </section>
    </div>
  );
}

function suggestionsFor(text: string) {
  const trimmed = text.trim();
  if (trimmed === '' || findSystemByName(trimmed)) return [];
  return searchSystems(trimmed, 8);
}

function timeOrNone(iso: string | undefined): string {
  if (!iso) return 'no timestamp';
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? 'no timestamp' : date.toLocaleString();
}

function OperationBoard({ pilot, onNavigate }: { pilot: PilotConnection; onNavigate: (section: SectionLabel) => void }) {
  const [filter, setFilter] = useState<CandidateFilter>('ALL');
  const [timeWindow, setTimeWindow] = useState<TimeWindow>('1 HOUR');
  const [start, setStart] = useState(() => loadRouteHome()?.name ?? '');
  const [destination, setDestination] = useState('');
  const [resourceId, setResourceId] = useState('');
  const [hubName, setHubName] = useState(DEFAULT_TRADE_HUB);
  const [cargo, setCargo] = useState('');
  const [selectedId, setSelectedId] = useState<string>();
  const [visible, setVisible] = useState(PAGE);
  const [saveError, setSaveError] = useState<string | null>(null);
  // REVIEW → brings the evidence into view; with several rows of cards it would sit below the fold.
  const evidenceRef = useRef<HTMLDivElement>(null);
  const [reviewRequest, setReviewRequest] = useState(0);
  useEffect(() => {
    if (reviewRequest > 0) evidenceRef.current?.scrollIntoView?.({ block: 'start' });
  }, [reviewRequest]);

  const data = useCommandData(pilot.characterId);
  const [others, setOthers] = useState<StoredPilotSkills[]>([]);
  useEffect(() => {
    let open = true;
    readOtherPilotsStoredSkills(pilot.characterId).then(
      (found) => open && setOthers(found),
      () => undefined,
    );
    return () => {
      open = false;
    };
  }, [pilot.characterId]);
  const skills = data.training?.skills.skills;
  const candidates = useMemo(
    () => computeCandidates({ assets: data.assets, skills, stations: data.stations, start, filter }),
    [data.assets, skills, data.stations, start, filter],
  );
  const selected = candidates.find((candidate) => candidate.id === selectedId) ?? candidates[0];
  const staging = selected?.stagingSystem;
  const journey = useMemo(
    () => (staging && destination.trim() !== '' ? findRoute(staging, destination, true) : undefined),
    [staging, destination],
  );
  const selectedHull = selected ? getShipByTypeId(selected.shipTypeId) : undefined;
  const otherPilots = selectedHull && others.length > 0 ? otherPilotsForHull(selectedHull.requirements, others) : undefined;
  // For a hull nobody can fly yet: the connected pilot who gets there first.
  const everyPilot = useMemo(
    () => [
      { characterId: pilot.characterId, name: pilot.characterName, training: pilotTrainingOf(data.training) },
      ...others.map((other) => ({ characterId: other.pilot.characterId, name: other.pilot.characterName, training: other.training })),
    ],
    [pilot, data.training, others],
  );
  const resource = minableResources().find((entry) => entry.id === resourceId);
  const hub = tradeHubByName(hubName);
  const price = usePriceContext(resource ? { typeId: resource.typeId, regionId: hub.regionId } : undefined);

  const chooseFilter = (next: CandidateFilter) => {
    setFilter(next);
    setVisible(PAGE);
  };

  const save = () => {
    if (!selected) return;
    const built = buildOperationDraft(pilot.characterId, selected, destination, timeWindow, { resourceName: resource?.name, cargo });
    if ('error' in built) {
      setSaveError(built.error);
      return;
    }
    try {
      saveOperationDraft(built.draft);
    } catch (error) {
      setSaveError(errorSentence(error, DRAFT_NOT_SAVED, 'show'));
      return;
    }
    setSaveError(null);
    onNavigate('PLAN');
  };

  const assetStatus = data.assets?.status ?? 'UNAVAILABLE';
  return (
    <div className="dashboard command-dashboard">
      <PageHeader
        eyebrow="COMMAND · YOUR OPERATION BOARD"
        title="WHAT CAN I DO TONIGHT?"
        description="Compare options using what you own. Review the evidence, finish the preparation, then save your plan."
        badge={<DataBadge status={assetStatus} />}
      />
      <RefreshFailedNote reads={[data.assets, data.training]} />
      <section className="command-inputs" aria-label="Operation preferences">
        <div role="group" aria-label="Activity" className="toggle-row">
          <span className="eyebrow">Activity</span>
          {FILTERS.map(([value, label]) => (
            <button key={value} type="button" className={filter === value ? 'active' : ''} aria-pressed={filter === value} onClick={() => chooseFilter(value)}>
              {label}
            </button>
          ))}
        </div>
        <div role="group" aria-label="Available time" className="toggle-row">
          <span className="eyebrow">Available time</span>
          {TIME_WINDOWS.map((window) => (
            <button key={window} type="button" className={timeWindow === window ? 'active' : ''} aria-pressed={timeWindow === window} onClick={() => setTimeWindow(window)}>
              {window}
            </button>
          ))}
        </div>
        <label>
          Starting system · your input
          <input value={start} placeholder="Where will you start?" onChange={(event) => setStart(event.target.value)} />
        </label>
        <SystemSuggestionList systems={suggestionsFor(start)} securityWord=" security" label="Starting system suggestions" onChoose={(system) => setStart(system.name)} />
        <label>
          Destination / search area · optional
          <input value={destination} placeholder="Decide later, or choose a system" onChange={(event) => setDestination(event.target.value)} />
        </label>
        <SystemSuggestionList systems={suggestionsFor(destination)} securityWord=" security" label="Destination suggestions" onChoose={(system) => setDestination(system.name)} />
        <p className="command-note">
          Starting system defaults to saved Home; it is not your live location. Time is your planning budget; activity duration is unavailable.
        </p>
      </section>

      <section className="command-candidates" aria-label="Operation candidates">
        <h2>{data.loading ? 'Checking your ships and skills…' : `${countText(candidates.length, 'preparation option', 'preparation options')} for ${pilot.characterName}`}</h2>
        <p className="command-note">Ordered by hull skill eligibility, then shortest pickup route. No profitability or safety score is implied.</p>
        {!data.loading && candidates.length === 0 && (
          data.assets ? (
            <div className="state-panel">
              <h3>No supported hull options found</h3>
              <p>Try another activity. Only recognized hull groups are included; you can still create a manual plan.</p>
              <button type="button" className="outline-action" onClick={() => onNavigate('PLAN')}>OPEN MANUAL PLAN</button>
            </div>
          ) : (
            <div className="state-panel">
              <h3>Assets unavailable</h3>
              <p>Check your character connection and asset permission in Settings. No substitute ships are shown.</p>
              <button type="button" className="outline-action" onClick={() => onNavigate('SETTINGS')}>CHECK CONNECTION</button>
            </div>
          )
        )}
        <ul className="command-candidate-list">
          {candidates.slice(0, visible).map((candidate) => {
            const first = candidate.hullReadiness === 'NOT READY' ? firstPilotToFly(candidate.shipTypeId, everyPilot) : undefined;
            return (
              <li key={candidate.id}>
                <button
                  type="button"
                  className={candidate === selected ? 'command-candidate active' : 'command-candidate'}
                  aria-pressed={candidate === selected}
                  onClick={() => {
                    setSelectedId(candidate.id);
                    setReviewRequest((count) => count + 1);
                  }}
                >
                  <TypeImage typeId={candidate.shipTypeId} name={candidate.shipName} kind="render" size={256} fallback="SHIP" />
                  <span className="eyebrow">{ACTIVITY_TITLES[candidate.activity]} · PREPARATION NEEDED</span>
                  <strong>{candidate.shipName}</strong>
                  <span>{candidate.location}</span>
                  <span>
                    Hull skills: {candidate.hullReadiness} · Pickup: {candidate.pickup ? countText(jumpCount(candidate.pickup), 'jump', 'jumps') : 'unavailable'}
                  </span>
                  {first ? <span className="command-first">{first}</span> : null}
                  <span className="command-review">REVIEW →</span>
                </button>
              </li>
            );
          })}
        </ul>
        {visible < candidates.length && (
          <button type="button" className="outline-action" onClick={() => setVisible(visible + PAGE)}>SHOW 5 MORE OPTIONS</button>
        )}
      </section>

      {selected && (
        <div ref={evidenceRef} className="command-evidence-anchor">
          <CandidateEvidence
            candidate={selected}
            journey={journey}
            destinationTyped={destination.trim() !== ''}
            activity={data.activity}
            resourceId={resourceId}
            onResourceChange={setResourceId}
            hubName={hub.name}
            onHubChange={setHubName}
            price={price}
            cargo={cargo}
            onCargoChange={setCargo}
            saveError={saveError}
            onSave={save}
            otherPilots={otherPilots}
            requirements={selectedHull?.requirements ?? []}
            training={data.training}
          />
        </div>
      )}
      {selected && (
        <details className="command-sources">
          <summary>Sources and freshness</summary>
          <p>
            Ownership: CCP ESI · {assetStatus} · {timeOrNone(data.assets?.fetchedAt)}. Skills: CCP ESI · {data.training?.status ?? 'UNAVAILABLE'} ·{' '}
            {timeOrNone(data.training?.fetchedAt)}. Hull classification and requirements: CCP SDE / STATIC. Routes: CALCULATED from bundled CCP
            stargates. Station names: CCP ESI cached resolver. Activity: {data.activity?.status ?? 'UNAVAILABLE'} ·{' '}
            {timeOrNone(data.activity?.fetchedAt)}. Planning inputs: MANUAL. Cached data may be stale; check in game before departure.
          </p>
        </details>
      )}

      <section className="command-closing state-panel">
        <h2>Looking for combat or trading?</h2>
        <p>
          PvE/PvP operation matching needs verified fits, site restrictions and activity objectives. Trade profit matching needs transaction
          costs and executable orders. These remain manual workflows.
        </p>
        <div className="command-closing-actions">
          <button type="button" className="outline-action" onClick={() => onNavigate('COMBAT')}>COMBAT REFERENCE</button>
          <button type="button" className="outline-action" onClick={() => onNavigate('MARKET')}>MARKET ORDERS</button>
          <button type="button" className="outline-action" onClick={() => onNavigate('PLAN')}>MANUAL PLAN</button>
          <button type="button" className="outline-action" onClick={() => onNavigate('EXPLORATION')}>EXPLORATION LOG</button>
        </div>
      </section>
    </div>
  );
}

import { Plus } from 'lucide-react';
import { APP_VERSION } from '../../core/buildSettings';
import { setActivePilot } from '../../core/session/pilotStore';
import { PilotPortrait } from '../PilotPortrait';
import { PilotStatusDot } from './PilotStatusDot';
import { PILOT_LINK_WORDS, pilotLink } from './pilotLink';
import { usePilotAccess } from '../usePilotAccess';
import { usePilotConnections } from './usePilotConnections';

interface PilotSquadProps {
  onManagePilots: () => void;
}

export function PilotSquad({ onManagePilots }: PilotSquadProps) {
  const { pilots, activePilot } = usePilotConnections();
  const activeId = activePilot?.characterId ?? null;
  const accessOf = usePilotAccess();
  const link = pilotLink(activePilot !== null, activeId === null ? undefined : accessOf(activeId));

  return (
    <section className="pilot-squad" aria-label="Pilot squad">
      <header className="pilot-squad-header">
        <p className="eyebrow">PILOT SQUAD</p>
        <p className="pilot-squad-count">
          <strong>{pilots.length}</strong> CONNECTED
        </p>
        <p className="pilot-squad-hint">
          {pilots.length > 1 ? 'Select a pilot to switch every workspace.' : 'Your active EVE workspace.'}
        </p>
      </header>

      <div className="pilot-cards">
        {pilots.map((pilot) => {
          const active = pilot.characterId === activeId;
          const lapsed = accessOf(pilot.characterId) === 'lapsed';
          return (
            <button
              key={pilot.characterId}
              type="button"
              className={['pilot-card', active ? 'active' : '', lapsed ? 'lapsed' : ''].filter(Boolean).join(' ')}
              aria-pressed={active}
              onClick={() => setActivePilot(pilot.characterId)}
            >
              <PilotPortrait characterId={pilot.characterId} characterName={pilot.characterName} />
              <span className="pilot-card-text">
                <span className="pilot-card-status">{active ? '● ACTIVE PILOT' : '○ AVAILABLE'}</span>
                <span className="pilot-card-name">{pilot.characterName}</span>
                {lapsed ? (
                  <span className="pilot-card-note pilot-sign-in-again">SIGN IN AGAIN</span>
                ) : (
                  <span className="pilot-card-note">{active ? 'All workspaces use this pilot' : 'Switch to this pilot'}</span>
                )}
              </span>
            </button>
          );
        })}
      </div>

      <button type="button" className="pilot-squad-manage" onClick={onManagePilots}>
        <Plus size={14} strokeWidth={1.8} aria-hidden="true" />
        {pilots.length > 0 ? 'MANAGE PILOTS' : 'CONNECT PILOT'}
      </button>

      <footer className="pilot-squad-footer">
        <PilotStatusDot link={link} />
        <span>{PILOT_LINK_WORDS[link]}</span>
        <span className="pilot-squad-version">v{APP_VERSION}</span>
      </footer>
    </section>
  );
}

import { setActivePilot } from '../../core/session/pilotStore';
import { PilotStatusDot } from './PilotStatusDot';
import { pilotLink } from './pilotLink';
import { usePilotAccess } from '../usePilotAccess';
import { usePilotConnections } from './usePilotConnections';

interface ActivePilotBarProps {
  onManagePilots: () => void;
}

export function ActivePilotBar({ onManagePilots }: ActivePilotBarProps) {
  const { pilots, activePilot } = usePilotConnections();
  const accessOf = usePilotAccess();
  const link = pilotLink(activePilot !== null, activePilot ? accessOf(activePilot.characterId) : undefined);
  const lapsed = link === 'lapsed';

  return (
    <div className="active-pilot-bar">
      <div className="active-pilot-identity">
        <PilotStatusDot link={link} />
        <span className="active-pilot-caption">ACTIVE PILOT</span>
        <strong className="active-pilot-name">{activePilot ? activePilot.characterName : 'NO CHARACTER CONNECTED'}</strong>
        {lapsed ? (
          <button
            type="button"
            className="pilot-sign-in-again"
            title="CCP no longer accepts this pilot’s stored sign-in."
            onClick={onManagePilots}
          >
            SIGN IN AGAIN
          </button>
        ) : null}
      </div>
      <div className="active-pilot-actions">
        {pilots.length > 1 ? (
          <label className="active-pilot-switch">
            <span>SWITCH WORKSPACE</span>
            <select
              aria-label="Active EVE pilot"
              value={activePilot?.characterId ?? ''}
              onChange={(event) => setActivePilot(event.target.value)}
            >
              {activePilot ? null : <option value="" disabled />}
              {pilots.map((pilot) => (
                <option key={pilot.characterId} value={pilot.characterId}>
                  {pilot.characterName}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <button type="button" className="outline-action" onClick={onManagePilots}>
            {activePilot ? 'MANAGE PILOTS' : 'CONNECT PILOT'}
          </button>
        )}
      </div>
    </div>
  );
}

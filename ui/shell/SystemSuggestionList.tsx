import { formatSecurity } from '../static/securityStatus';
import type { SolarSystem } from '../static/systems';
import './SystemSuggestionList.css';

interface SystemSuggestionListProps {
  systems: readonly SolarSystem[];
  /** " security" or " sec", after the one-decimal security. */
  securityWord: string;
  label: string;
  onChoose: (system: SolarSystem) => void;
}

/** Suggestions under a system field; each is a button, so the keyboard reaches them. */
export function SystemSuggestionList({ systems, securityWord, label, onChoose }: SystemSuggestionListProps) {
  if (systems.length === 0) return null;
  return (
    <ul className="system-suggestions" aria-label={label}>
      {systems.map((system) => (
        <li key={system.id}>
          <button type="button" onClick={() => onChoose(system)}>
            <span className="system-suggestion-name">{system.name}</span>
            <span className="system-suggestion-security">
              {formatSecurity(system.security)}
              {securityWord}
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}

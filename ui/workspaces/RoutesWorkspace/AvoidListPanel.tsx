import { Plus, X } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { formatSecurity } from '../../static/securityStatus';
import type { SolarSystem } from '../../static/systems';
import { routeSuggestions } from './routePlanner';

interface AvoidListPanelProps {
  systems: readonly SolarSystem[];
  /** A sentence about the last change (not found, already listed, not saved). */
  message: string | null;
  /** Adds the named system; true when it went on the list, so the field can clear. */
  onAdd: (text: string) => boolean;
  onRemove: (system: SolarSystem) => void;
}

/** The avoid list: systems a calculated route never passes through. */
export function AvoidListPanel({ systems, message, onAdd, onRemove }: AvoidListPanelProps) {
  const [text, setText] = useState('');
  const add = (name: string) => {
    if (onAdd(name)) setText('');
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    add(text);
  };
  return (
    <form className="panel route-avoid" onSubmit={submit} aria-label="Avoid list">
      <p className="eyebrow">AVOID LIST</p>
      <p className="route-note">
        Calculated routes never pass through these systems, though a route may start or end in one. Applies from the next
        CALCULATE ROUTE.
      </p>
      <div className="route-field">
        <label htmlFor="route-avoid">AVOID SYSTEM</label>
        <div className="route-avoid-entry">
          <input
            id="route-avoid"
            value={text}
            placeholder="Start typing a system"
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => setText(event.target.value)}
          />
          <button type="submit" className="outline-action">
            <Plus size={12} aria-hidden="true" />
            ADD
          </button>
        </div>
        <SystemSuggestionList
          systems={routeSuggestions(text)}
          securityWord=" security"
          label="AVOID SYSTEM suggestions"
          onChoose={(system) => add(system.name)}
        />
      </div>
      {message ? (
        <p className="route-error avoid-error" role="alert">
          {message}
        </p>
      ) : null}
      {systems.length === 0 ? (
        <p className="route-note route-avoid-empty">No systems avoided.</p>
      ) : (
        <ul className="route-avoid-list">
          {systems.map((system) => (
            <li key={system.id}>
              <span className="route-stop-name">{system.name}</span>
              <span className="route-stop-facts">{formatSecurity(system.security)} sec</span>
              <button
                type="button"
                className="route-avoid-remove"
                aria-label={`REMOVE ${system.name.toUpperCase()}`}
                title={`Remove ${system.name} from the avoid list`}
                onClick={() => onRemove(system)}
              >
                <X size={12} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
    </form>
  );
}

import { RouteForm } from '../../shell/RouteForm';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { routeSuggestions } from './routePlanner';

interface RoutePlannerFormProps {
  fromText: string;
  toText: string;
  avoidLowSecurity: boolean;
  onFromChange: (text: string) => void;
  onToChange: (text: string) => void;
  onAvoidChange: (avoid: boolean) => void;
  onCalculate: () => void;
}

function SystemField({ label, value, onChange }: { label: string; value: string; onChange: (text: string) => void }) {
  const id = `route-${label.toLowerCase()}`;
  return (
    <div className="route-field">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        value={value}
        placeholder="Start typing a system"
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
      <SystemSuggestionList
        systems={routeSuggestions(value)}
        securityWord=" security"
        label={`${label} suggestions`}
        onChoose={(system) => onChange(system.name)}
      />
    </div>
  );
}

export function RoutePlannerForm(props: RoutePlannerFormProps) {
  return (
    <RouteForm
      className="panel route-planner"
      avoidLowSecurity={props.avoidLowSecurity}
      onAvoidChange={props.onAvoidChange}
      submitLabel="CALCULATE ROUTE"
      onSubmit={props.onCalculate}
      footer={
        <p className="route-note">
          Start typing either system and select a suggestion. Route topology and security are static CCP SDE data; traffic
          and kills are current CCP ESI snapshots.
        </p>
      }
    >
      <p className="eyebrow">ROUTE PLANNER</p>
      <h2>Plan a stargate route</h2>
      <SystemField label="FROM" value={props.fromText} onChange={props.onFromChange} />
      <SystemField label="TO" value={props.toText} onChange={props.onToChange} />
    </RouteForm>
  );
}

import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { MARKET_HUBS, type Preferences } from '../../shell/preferences';
import { TRUST_CARD_TEXT } from '../../core/session/credentialWording';
import { openOnboarding } from '../../shell/tour/onboarding';
import { CharacterConnectionPanel } from './CharacterConnectionPanel';
import './settings.css';

interface SettingsWorkspaceProps {
  preferences: Preferences;
  onChange: (next: Preferences) => void;
}

export function SettingsWorkspace({ preferences, onChange }: SettingsWorkspaceProps) {
  return (
    <div className="dashboard settings-workspace">
      <PageHeader
        eyebrow="LOCAL CONFIGURATION"
        title="SETTINGS"
        description="Preferences are stored only on this device."
        badge={<DataBadge status="MANUAL DATA" />}
      />
      <div className="settings-grid">
        <section className="settings-card" aria-labelledby="interface-preferences-heading">
          <h2 id="interface-preferences-heading">Interface preferences</h2>
          <label className="settings-check">
            <input
              type="checkbox"
              checked={preferences.compactMode}
              onChange={(event) => onChange({ ...preferences, compactMode: event.target.checked })}
            />
            <span>
              <strong>Compact interface</strong>
              <small>Reserved for the next layout iteration.</small>
            </span>
          </label>
          <label className="settings-field">
            <span>Preferred market</span>
            <select
              value={preferences.preferredMarket}
              onChange={(event) => onChange({ ...preferences, preferredMarket: event.target.value })}
            >
              {MARKET_HUBS.map((hub) => (
                <option key={hub} value={hub}>
                  {hub}
                </option>
              ))}
            </select>
            <small>Used for market shortcuts and estimates.</small>
          </label>
        </section>

        <section className="settings-card" aria-labelledby="trust-heading">
          <p className="eyebrow">TRUST &amp; HELP</p>
          <h2 id="trust-heading">What ORVELLA does—and never does</h2>
          <p>{TRUST_CARD_TEXT}</p>
          <button type="button" className="outline-action" onClick={openOnboarding}>
            REPLAY WELCOME &amp; TUTORIAL
          </button>
        </section>

        <CharacterConnectionPanel />
      </div>
    </div>
  );
}

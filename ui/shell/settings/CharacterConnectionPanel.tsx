import { useEffect, useState, useSyncExternalStore } from 'react';
import { KeyRound, ListChecks, LoaderCircle, ShieldCheck } from 'lucide-react';
import { BUILT_IN_SSO_CLIENT_ID } from '../../core/buildSettings';
import { listPilots, PILOT_CHANGE_EVENT, setActivePilot, type PilotConnection } from '../../core/session/pilotStore';
import { loadSsoConfig, saveSsoConfig, SSO_METADATA_URL, SSO_SCOPES, type SsoConfig } from '../../core/session/ssoConfig';
import { CREDENTIAL_FACT_TEXT, CREDENTIAL_FACT_TITLE, connectedSentence } from '../credentialStoreWording';
import { DataBadge } from '../DataBadge';
import { CLIENT_ID_FORMAT_MESSAGE, isClientIdWellFormed } from './clientIdFormat';
import {
  getConnectionActivity,
  subscribeConnectionActivity,
  updateConnectionActivity,
} from './connectionActivity';
import { disconnectCharacter } from './disconnectFlow';
import { activePilotIdNow, notePanelClosed, takePanelRebuild } from './panelVisit';
import { startCharacterSignIn } from './signInFlow';
import { isPollingForSignInReturn } from './signInReturnPolling';

function readPilots(): PilotConnection[] {
  try {
    return listPilots();
  } catch {
    return [];
  }
}

function connectionSentence(pilot: PilotConnection | undefined): string {
  return pilot ? connectedSentence(pilot.characterName) : 'No character connected.';
}

function storeConfig(config: SsoConfig): void {
  try {
    saveSsoConfig(config);
  } catch {
    // The config in memory still drives this visit; the next visit writes it again.
  }
}

export function CharacterConnectionPanel() {
  const activity = useSyncExternalStore(subscribeConnectionActivity, getConnectionActivity);
  const [config, setConfig] = useState<SsoConfig>(loadSsoConfig);
  const [clientIdDraft, setClientIdDraft] = useState(config.clientId);
  const [pilots, setPilots] = useState(readPilots);
  const clientIdEditable = BUILT_IN_SSO_CLIENT_ID.trim() === '';

  // Opening SETTINGS writes the normalised configuration back, creating it on a first visit,
  // and starts the panel from the first stored pilot unless a sign-in is still under way.
  useEffect(() => {
    const activeAtOpen = activePilotIdNow();
    if (!takePanelRebuild()) {
      storeConfig(config);
      const { busy } = getConnectionActivity();
      if (!busy && !isPollingForSignInReturn()) {
        const first = readPilots()[0];
        updateConnectionActivity({ message: connectionSentence(first), selectedCharacterId: first?.characterId ?? null });
      }
    }
    return () => notePanelClosed(activeAtOpen);
  }, []);

  useEffect(() => {
    const reread = () => setPilots(readPilots());
    window.addEventListener(PILOT_CHANGE_EVENT, reread);
    reread();
    return () => window.removeEventListener(PILOT_CHANGE_EVENT, reread);
  }, []);

  const selectedPilot =
    pilots.find((pilot) => pilot.characterId === activity.selectedCharacterId) ?? (pilots[0] as PilotConnection | undefined);
  const selectedId = selectedPilot?.characterId ?? '';
  const draft = clientIdDraft.trim();
  const draftMalformed = clientIdEditable && draft !== '' && !isClientIdWellFormed(draft);

  const changeClientId = (value: string) => {
    setClientIdDraft(value);
    const trimmed = value.trim();
    if (trimmed === '' || isClientIdWellFormed(trimmed)) {
      const next = { ...config, clientId: trimmed };
      setConfig(next);
      storeConfig(next);
    }
  };

  const connect = () => {
    if (clientIdEditable && draftMalformed) {
      updateConnectionActivity({ message: CLIENT_ID_FORMAT_MESSAGE });
      return;
    }
    void startCharacterSignIn(clientIdEditable ? { ...config, clientId: draft } : config);
  };

  const select = (characterId: string) => {
    updateConnectionActivity({
      selectedCharacterId: characterId,
      message: connectionSentence(pilots.find((pilot) => pilot.characterId === characterId)),
    });
    setActivePilot(characterId);
  };

  return (
    <section className="settings-card connection-panel" aria-labelledby="connection-panel-heading">
      <div className="settings-card-head">
        <div>
          <p className="eyebrow">EVE SINGLE SIGN-ON</p>
          <h2 id="connection-panel-heading">Character connection</h2>
        </div>
        <DataBadge status={selectedPilot ? 'LIVE DATA' : 'UNAVAILABLE'} />
      </div>
      <p className="connection-status" role="status">
        {activity.message ?? connectionSentence(pilots[0])}
      </p>

      <div className="settings-fields">
        <label className="settings-field">
          <span>ORVELLA PUBLIC APPLICATION ID</span>
          {clientIdEditable ? (
            <input
              value={clientIdDraft}
              onChange={(event) => changeClientId(event.target.value)}
              spellCheck={false}
              autoComplete="off"
              placeholder="32 lowercase hexadecimal characters"
              aria-invalid={draftMalformed}
              aria-describedby="client-id-hint"
            />
          ) : (
            <input value={config.clientId} readOnly />
          )}
        </label>
        {clientIdEditable ? (
          <p id="client-id-hint" className={draftMalformed ? 'field-hint invalid' : 'field-hint'}>
            {draftMalformed
              ? CLIENT_ID_FORMAT_MESSAGE
              : 'This build carries no public application ID. Enter the client ID of your own CCP application registration.'}
          </p>
        ) : null}
        <label className="settings-field">
          <span>REGISTERED REDIRECT URI</span>
          <input value={config.redirectUri} readOnly />
        </label>
        {pilots.length > 0 ? (
          <>
            <label className="settings-field">
              <span>CONNECTED CHARACTER</span>
              <select value={selectedId} onChange={(event) => select(event.target.value)}>
                {pilots.map((pilot) => (
                  <option key={pilot.characterId} value={pilot.characterId}>
                    {pilot.characterName}
                  </option>
                ))}
              </select>
            </label>
            <button
              type="button"
              className="outline-action danger"
              disabled={activity.busy || !selectedPilot}
              onClick={() => selectedPilot && void disconnectCharacter(selectedPilot.characterId)}
            >
              DISCONNECT SELECTED CHARACTER
            </button>
          </>
        ) : null}
      </div>

      <button type="button" className="primary-action" disabled={activity.busy} onClick={connect}>
        {activity.busy ? <LoaderCircle className="spinner" size={14} strokeWidth={1.8} aria-hidden="true" /> : null}
        {activity.busy ? 'WORKING…' : 'CONNECT EVE CHARACTER'}
      </button>

      <dl className="connection-facts">
        <div>
          <KeyRound size={16} strokeWidth={1.6} aria-hidden="true" />
          <dt>PKCE / S256</dt>
          <dd>One-time verifier and state validate every connection.</dd>
        </div>
        <div>
          <ListChecks size={16} strokeWidth={1.6} aria-hidden="true" />
          <dt>REQUESTED SCOPES</dt>
          <dd>{SSO_SCOPES.join(' · ')}</dd>
        </div>
        <div>
          <ShieldCheck size={16} strokeWidth={1.6} aria-hidden="true" />
          <dt>{CREDENTIAL_FACT_TITLE}</dt>
          <dd>{CREDENTIAL_FACT_TEXT}</dd>
        </div>
      </dl>
      <p className="connection-footnote">
        ORVELLA uses its public CCP application registration. Players never need a developer account. Sign-in and
        consent remain on CCP's site. Endpoints: {SSO_METADATA_URL}
      </p>
    </section>
  );
}

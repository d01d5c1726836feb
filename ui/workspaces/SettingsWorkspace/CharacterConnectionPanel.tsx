import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { KeyRound, ListChecks, LoaderCircle, ShieldCheck, TriangleAlert } from 'lucide-react';
import { BUILT_IN_SSO_CLIENT_ID } from '../../core/buildSettings';
import type { PilotAccess } from '../../core/session/pilotAccess';
import {
  getActivePilot,
  listPilots,
  PILOT_CHANGE_EVENT,
  setActivePilot,
  type PilotConnection,
} from '../../core/session/pilotStore';
import { loadSsoConfig, saveSsoConfig, SSO_METADATA_URL, SSO_SCOPES, type SsoConfig } from '../../core/session/ssoConfig';
import type { ProvenanceLabel } from '../../core/provenance';
import { CREDENTIAL_FACT_TEXT, CREDENTIAL_FACT_TITLE } from '../../core/session/credentialWording';
import { connectionSentence, statusLine } from './connectionSentence';
import { DataBadge } from '../../shell/DataBadge';
import { usePilotAccess } from '../../shell/usePilotAccess';
import { CLIENT_ID_FORMAT_MESSAGE, isClientIdWellFormed } from './clientIdFormat';
import {
  getConnectionActivity,
  subscribeConnectionActivity,
  updateConnectionActivity,
} from '../../core/session/connectionActivity';
import { CONNECTION_PANEL_FOCUS_EVENT, focusFirstControl, takeConnectionPanelFocusRequest } from './connectionPanelFocus';
import { disconnectCharacter } from './disconnectFlow';
import { activePilotIdNow, notePanelClosed, takePanelRebuild } from './panelVisit';
import { startCharacterSignIn } from '../../core/session/signIn';
import { isPollingForSignInReturn } from '../../core/session/signIn';

interface PilotsNow {
  pilots: PilotConnection[];
  active: PilotConnection | undefined;
}

function readPilots(): PilotsNow {
  try {
    return { pilots: listPilots(), active: getActivePilot() };
  } catch {
    return { pilots: [], active: undefined };
  }
}

/** "LIVE DATA" only after the pilot's last request succeeded. */
function chipFor(pilot: PilotConnection | undefined, access: PilotAccess | undefined): ProvenanceLabel {
  if (!pilot || access === 'lapsed') return 'UNAVAILABLE';
  return access === 'live' ? 'LIVE DATA' : 'CACHED DATA';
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
  const [{ pilots, active }, setPilots] = useState(readPilots);
  const [confirming, setConfirming] = useState<PilotConnection | null>(null);
  const accessOf = usePilotAccess();
  const panelRef = useRef<HTMLElement>(null);
  const keepRef = useRef<HTMLButtonElement>(null);
  const disconnectRef = useRef<HTMLButtonElement>(null);
  const clientIdEditable = BUILT_IN_SSO_CLIENT_ID.trim() === '';

  // Opening SETTINGS writes the normalised configuration back, creating it on a first visit,
  // and starts the panel afresh unless a sign-in is still under way.
  useEffect(() => {
    const activeAtOpen = activePilotIdNow();
    const { busy, tone } = getConnectionActivity();
    const idle = !busy && !isPollingForSignInReturn();
    const rebuild = takePanelRebuild();
    if (rebuild === 'none') {
      storeConfig(config);
      if (idle) updateConnectionActivity({ message: null, selectedCharacterId: null });
    } else if (rebuild === 'switched' && idle && tone !== 'error') {
      // Another pilot became active elsewhere (bar, squad): the status line follows it.
      updateConnectionActivity({ message: null });
    }
    return () => notePanelClosed(activeAtOpen);
  }, []);

  useEffect(() => {
    const reread = () => setPilots(readPilots());
    window.addEventListener(PILOT_CHANGE_EVENT, reread);
    reread();
    return () => window.removeEventListener(PILOT_CHANGE_EVENT, reread);
  }, []);

  useEffect(() => {
    const focusPanel = () => {
      takeConnectionPanelFocusRequest();
      if (panelRef.current) focusFirstControl(panelRef.current);
    };
    if (takeConnectionPanelFocusRequest() && panelRef.current) focusFirstControl(panelRef.current);
    window.addEventListener(CONNECTION_PANEL_FOCUS_EVENT, focusPanel);
    return () => window.removeEventListener(CONNECTION_PANEL_FOCUS_EVENT, focusPanel);
  }, []);

  // The question takes focus; when it goes, focus returns to the button that asked it.
  const wasConfirming = useRef(false);
  useEffect(() => {
    if (confirming) keepRef.current?.focus();
    else if (wasConfirming.current) disconnectRef.current?.focus();
    wasConfirming.current = confirming !== null;
  }, [confirming]);

  // The panel always works on the pilot the whole app uses: the active one.
  const selectedPilot = active ?? pilots[0];
  const selectedId = selectedPilot?.characterId ?? '';
  const selectedAccess = selectedPilot ? accessOf(selectedPilot.characterId) : undefined;
  const lapsed = selectedAccess === 'lapsed';
  const draft = clientIdDraft.trim();
  const draftMalformed = clientIdEditable && draft !== '' && !isClientIdWellFormed(draft);

  // A confirmation belongs to the pilot it names; switching pilots withdraws it.
  useEffect(() => {
    if (confirming && confirming.characterId !== selectedId) setConfirming(null);
  }, [confirming, selectedId]);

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
      updateConnectionActivity({ message: CLIENT_ID_FORMAT_MESSAGE, tone: 'error' });
      return;
    }
    void startCharacterSignIn(clientIdEditable ? { ...config, clientId: draft } : config);
  };

  const select = (characterId: string) => {
    updateConnectionActivity({
      selectedCharacterId: characterId,
      message: connectionSentence(
        pilots.find((pilot) => pilot.characterId === characterId),
        accessOf(characterId),
      ),
    });
    setActivePilot(characterId);
  };

  const confirmDisconnect = (pilot: PilotConnection) => {
    setConfirming(null);
    void disconnectCharacter(pilot.characterId);
  };

  const keepConnected = () => setConfirming(null);

  const message = statusLine(activity.message, selectedPilot, selectedAccess);
  const failed = activity.message !== null && activity.tone === 'error';

  const readOnlyField = (label: string, value: string) => (
    <label className="settings-field">
      <span>{label}</span>
      <input value={value} readOnly tabIndex={-1} />
    </label>
  );

  return (
    <section ref={panelRef} className="settings-card connection-panel" aria-labelledby="connection-panel-heading">
      <div className="settings-card-head">
        <div>
          <p className="eyebrow">EVE SINGLE SIGN-ON</p>
          <h2 id="connection-panel-heading">Character connection</h2>
        </div>
        <DataBadge status={chipFor(selectedPilot, selectedAccess)} />
      </div>
      {/* Both regions stay in the page so screen readers announce each change. */}
      <p className={lapsed && !failed ? 'connection-status lapsed' : 'connection-status'} role="status">
        {failed ? '' : message}
      </p>
      <p className="connection-status connection-alert" role="alert" hidden={!failed}>
        {failed ? (
          <>
            <TriangleAlert size={15} strokeWidth={1.8} aria-hidden="true" />
            <span>{message}</span>
          </>
        ) : null}
      </p>

      {selectedPilot && lapsed ? (
        <div className="connection-lapsed">
          <button type="button" className="outline-action" disabled={activity.busy} onClick={connect}>
            RECONNECT SELECTED CHARACTER
          </button>
        </div>
      ) : null}

      <div className="settings-fields">
        {clientIdEditable ? (
          <>
            <label className="settings-field">
              <span>ORVELLA PUBLIC APPLICATION ID</span>
              <input
                value={clientIdDraft}
                onChange={(event) => changeClientId(event.target.value)}
                spellCheck={false}
                autoComplete="off"
                placeholder="32 lowercase hexadecimal characters"
                aria-invalid={draftMalformed}
                aria-describedby="client-id-hint"
              />
            </label>
            <p id="client-id-hint" className={draftMalformed ? 'field-hint invalid' : 'field-hint'}>
              {draftMalformed
                ? CLIENT_ID_FORMAT_MESSAGE
                : 'This build carries no public application ID. Enter the client ID of your own CCP application registration.'}
            </p>
          </>
        ) : null}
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
            {confirming ? (
              <div className="connection-confirm" role="group" aria-labelledby="disconnect-confirm-text">
                <p id="disconnect-confirm-text">
                  Disconnect {confirming.characterName}? ORVELLA removes the pilot’s protected sign-in and cached data
                  from this device and asks CCP to revoke the sign-in.
                </p>
                <div className="connection-confirm-actions">
                  <button type="button" className="outline-action danger" onClick={() => confirmDisconnect(confirming)}>
                    DISCONNECT {confirming.characterName.toUpperCase()}
                  </button>
                  <button ref={keepRef} type="button" className="outline-action" onClick={keepConnected}>
                    KEEP CONNECTED
                  </button>
                </div>
              </div>
            ) : (
              <button
                ref={disconnectRef}
                type="button"
                className="outline-action danger"
                disabled={activity.busy || !selectedPilot}
                onClick={() => selectedPilot && setConfirming(selectedPilot)}
              >
                DISCONNECT SELECTED CHARACTER
              </button>
            )}
          </>
        ) : null}
      </div>

      <button type="button" className="primary-action" disabled={activity.busy} onClick={connect}>
        {activity.busy ? <LoaderCircle className="spinner" size={14} strokeWidth={1.8} aria-hidden="true" /> : null}
        {activity.busy ? 'WORKING…' : 'CONNECT EVE CHARACTER'}
      </button>

      <dl className="connection-facts">
        <div>
          <ShieldCheck size={16} strokeWidth={1.6} aria-hidden="true" />
          <dt>{CREDENTIAL_FACT_TITLE}</dt>
          <dd>{CREDENTIAL_FACT_TEXT}</dd>
        </div>
      </dl>

      <details className="connection-details">
        <summary>Details</summary>
        <div className="settings-fields">
          {clientIdEditable ? null : readOnlyField('ORVELLA PUBLIC APPLICATION ID', config.clientId)}
          {readOnlyField('REGISTERED REDIRECT URI', config.redirectUri)}
        </div>
        <dl className="connection-facts">
          <div>
            <KeyRound size={16} strokeWidth={1.6} aria-hidden="true" />
            <dt>PKCE / S256</dt>
            <dd>One-time verifier and state validate every connection.</dd>
          </div>
          <div>
            <ListChecks size={16} strokeWidth={1.6} aria-hidden="true" />
            <dt>REQUESTED SCOPES</dt>
            <dd className="scope-list">
              {SSO_SCOPES.map((scope, index) => (
                <span key={scope}>
                  {index > 0 ? ' · ' : null}
                  <span className="scope-name">{scope}</span>
                </span>
              ))}
            </dd>
          </div>
        </dl>
        <p className="connection-footnote">
          ORVELLA uses its public CCP application registration. Players never need a developer account. Sign-in and
          consent remain on CCP’s site. Endpoints: {SSO_METADATA_URL}
        </p>
      </details>
    </section>
  );
}

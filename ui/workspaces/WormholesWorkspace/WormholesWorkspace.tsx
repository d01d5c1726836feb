import { Check, CircleCheck } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { LogNotice } from '../../shell/logs/LogNotice';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useStoredLog } from '../../shell/logs/useStoredLog';
import { connectionRoute, connectionStateLine, loadWormholes, saveWormholes, WORMHOLE_LIFETIMES, WORMHOLE_MASSES } from './wormholeConnection';
import '../../shell/logs/logbook.css';
import { createConnection, emptyConnectionForm, SAFETY_CHECKLIST, type ConnectionForm } from './wormholeRules';
import { countText } from '../../shell/countText';

export function WormholesWorkspace() {
  const { records: connections, add } = useStoredLog(loadWormholes, saveWormholes);
  const [form, setForm] = useState(() => emptyConnectionForm(new Date()));
  const [notice, setNotice] = useState<string>();

  const change = <Field extends keyof ConnectionForm>(field: Field, value: ConnectionForm[Field]) =>
    setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    const connection = createConnection(form, newRecordId());
    if (!connection) return;
    if (!add(connection)) {
      setNotice(notSavedMessage('the connection'));
      return;
    }
    setForm(emptyConnectionForm(new Date()));
    setNotice(undefined);
  }

  return (
    <div className="dashboard logbook-page wormholes-workspace">
      <PageHeader
        eyebrow="MANUAL CONNECTION LOG"
        title="WORMHOLES"
        description="Information and checklists only—no navigation or probe control."
        badge={<DataBadge status="MANUAL DATA" />}
      />
      <div className="logbook">
        <div className="logbook-column">
          <form className="logbook-card" onSubmit={save} aria-labelledby="connection-form-heading">
            <p className="eyebrow">NEW CONNECTION</p>
            <h2 id="connection-form-heading">Log a wormhole</h2>
            <div className="log-field-pair">
              <label className="log-field">
                <span>ORIGIN</span>
                <input value={form.origin} onChange={(event) => change('origin', event.target.value)} />
              </label>
              <label className="log-field">
                <span>DESTINATION</span>
                <input
                  required
                  placeholder="e.g. J123456"
                  value={form.destination}
                  onChange={(event) => change('destination', event.target.value)}
                />
              </label>
            </div>
            <div className="log-field-pair">
              <label className="log-field">
                <span>LIFETIME</span>
                <select value={form.lifetime} onChange={(event) => change('lifetime', event.target.value)}>
                  {WORMHOLE_LIFETIMES.map((lifetime) => (
                    <option key={lifetime}>{lifetime}</option>
                  ))}
                </select>
              </label>
              <label className="log-field">
                <span>MASS</span>
                <select value={form.mass} onChange={(event) => change('mass', event.target.value)}>
                  {WORMHOLE_MASSES.map((mass) => (
                    <option key={mass}>{mass}</option>
                  ))}
                </select>
              </label>
            </div>
            <label className="log-field">
              <span>NOTES</span>
              <textarea rows={3} value={form.notes} onChange={(event) => change('notes', event.target.value)} />
            </label>
            <label className="log-check">
              <input
                type="checkbox"
                checked={form.bookmarkCreated}
                onChange={(event) => change('bookmarkCreated', event.target.checked)}
              />
              BOOKMARK CREATED
            </label>
            <LogNotice message={notice} tone="error" />
            <button type="submit" className="primary-action">
              SAVE CONNECTION
            </button>
          </form>
          <section className="logbook-card" aria-labelledby="safety-heading">
            <p className="eyebrow">SAFETY CHECKLIST</p>
            <h2 id="safety-heading">Before you jump</h2>
            <ul className="checklist">
              {SAFETY_CHECKLIST.map((item) => (
                <li key={item}>
                  <CircleCheck size={16} aria-hidden="true" />
                  {item}
                </li>
              ))}
            </ul>
          </section>
        </div>
        <section className="logbook-card" aria-labelledby="connection-list-heading">
          <p className="eyebrow">LOCAL CONNECTIONS</p>
          <h2 id="connection-list-heading">{countText(connections.length, 'wormhole', 'wormholes')}</h2>
          {connections.length === 0 ? (
            <p className="log-muted">No wormhole connections logged yet.</p>
          ) : (
            <ul className="log-list">
              {connections.map((connection) => (
                <li key={connection.id} className="log-row wormhole-row">
                  <div className="log-row-text">
                    <h3>{connectionRoute(connection)}</h3>
                    <p className="log-meta">{connectionStateLine(connection)}</p>
                    {connection.notes !== '' ? <p className="log-body">{connection.notes}</p> : null}
                  </div>
                  {connection.bookmarkCreated ? (
                    <span className="log-mark" title="Bookmark created">
                      <Check size={16} aria-label="Bookmark created" />
                    </span>
                  ) : null}
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>
    </div>
  );
}

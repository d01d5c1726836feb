import { CircleCheck } from 'lucide-react';
import { useCallback, useMemo, useState, type FormEvent } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { LogNotice } from '../../shell/logs/LogNotice';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useStoredLog } from '../../shell/logs/useStoredLog';
import { useUndoOffer } from '../../shell/logs/useUndoOffer';
import { UndoToast } from '../../shell/logs/UndoToast';
import {
  connectionRoute,
  loadWormholes,
  saveWormholes,
  WORMHOLE_LIFETIMES,
  WORMHOLE_MASSES,
  type WormholeConnection,
} from './wormholeConnection';
import '../../shell/logs/logbook.css';
import {
  ALL_LIFETIMES,
  connectionForm,
  createConnection,
  editConnection,
  emptyConnectionForm,
  filterConnections,
  SAFETY_CHECKLIST,
  type ConnectionForm,
} from './wormholeRules';
import { ConnectionList } from './ConnectionList';
import { countText } from '../../shell/countText';

export function WormholesWorkspace() {
  const { records: connections, add, update, remove, restore } = useStoredLog(loadWormholes, saveWormholes);
  const [form, setForm] = useState(() => emptyConnectionForm(new Date()));
  const [editing, setEditing] = useState<string>();
  const [notice, setNotice] = useState<string>();
  const [listNotice, setListNotice] = useState<string>();
  const [filterText, setFilterText] = useState('');
  const [filterLifetime, setFilterLifetime] = useState(ALL_LIFETIMES);
  const { offer, offerUndo, withdraw } = useUndoOffer();

  const shown = useMemo(() => filterConnections(connections, filterText, filterLifetime), [connections, filterText, filterLifetime]);
  const change = <Field extends keyof ConnectionForm>(field: Field, value: ConnectionForm[Field]) =>
    setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    const edited = editing === undefined ? undefined : connections.find((connection) => connection.id === editing);
    const connection = edited ? editConnection(edited, form) : createConnection(form, newRecordId());
    if (!connection) return;
    if (!(edited ? update(connection) : add(connection))) {
      setNotice(notSavedMessage(edited ? 'the changed connection' : 'the connection'));
      return;
    }
    setForm(emptyConnectionForm(new Date()));
    setEditing(undefined);
    setNotice(undefined);
  }

  function cancelEdit() {
    setForm(emptyConnectionForm(new Date()));
    setEditing(undefined);
    setNotice(undefined);
  }

  const startEdit = useCallback((connection: WormholeConnection) => {
    setEditing(connection.id);
    setForm(connectionForm(connection));
    setNotice(undefined);
    document.getElementById('connection-origin')?.focus();
  }, []);

  const deleteConnection = useCallback(
    (connection: WormholeConnection) => {
      const removal = remove((entry) => entry.id === connection.id);
      if (!removal) {
        setListNotice(notSavedMessage('the change'));
        return;
      }
      setListNotice(undefined);
      setEditing((current) => (current === connection.id ? undefined : current));
      offerUndo(`Wormhole ${connectionRoute(connection)} deleted.`, () => {
        if (!restore(removal)) setListNotice(notSavedMessage('the restored connection'));
      });
    },
    [remove, restore, offerUndo],
  );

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
            <p className="eyebrow">{editing ? 'EDITING' : 'NEW CONNECTION'}</p>
            <h2 id="connection-form-heading">{editing ? 'Edit the connection' : 'Log a wormhole'}</h2>
            <div className="log-field-pair">
              <label className="log-field">
                <span>ORIGIN</span>
                <input id="connection-origin" value={form.origin} onChange={(event) => change('origin', event.target.value)} />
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
            {editing ? (
              <div className="log-form-actions">
                <button type="submit" className="primary-action">
                  SAVE CHANGES
                </button>
                <button type="button" className="outline-action" onClick={cancelEdit}>
                  CANCEL
                </button>
              </div>
            ) : (
              <button type="submit" className="primary-action">
                SAVE CONNECTION
              </button>
            )}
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
          <LogNotice message={listNotice} tone="error" />
          {connections.length === 0 ? (
            <p className="log-muted">No wormhole connections logged yet.</p>
          ) : (
            <>
              <div className="log-filter">
                <input
                  type="search"
                  aria-label="FILTER CONNECTIONS"
                  placeholder="Filter by system, state or notes"
                  value={filterText}
                  onChange={(event) => setFilterText(event.target.value)}
                />
                <select aria-label="FILTER LIFETIME" value={filterLifetime} onChange={(event) => setFilterLifetime(event.target.value)}>
                  {[ALL_LIFETIMES, ...WORMHOLE_LIFETIMES].map((lifetime) => (
                    <option key={lifetime}>{lifetime}</option>
                  ))}
                </select>
              </div>
              {shown.length === 0 ? (
                <p className="log-muted">No wormholes match this filter.</p>
              ) : (
                <ConnectionList connections={shown} editing={editing} onEdit={startEdit} onDelete={deleteConnection} />
              )}
            </>
          )}
        </section>
      </div>
      <UndoToast
        offer={offer}
        onUndo={(taken) => {
          withdraw();
          taken.undo();
        }}
      />
    </div>
  );
}

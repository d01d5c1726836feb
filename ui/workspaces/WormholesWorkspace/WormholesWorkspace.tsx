import { CircleCheck } from 'lucide-react';
import { useCallback, useDeferredValue, useMemo, useState } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { LogNotice } from '../../shell/logs/LogNotice';
import { newRecordId } from '../../core/storage/localLog';
import { useLogEditor } from '../../shell/logs/useLogEditor';
import { LogFormFooter } from '../../shell/logs/LogFormFooter';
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

const WORMHOLE_LOG = {
  load: loadWormholes,
  save: saveWormholes,
  emptyForm: () => emptyConnectionForm(new Date()),
  formOf: connectionForm,
  recordOf: (form: ConnectionForm, edited: WormholeConnection | undefined) =>
    edited ? editConnection(edited, form) : createConnection(form, newRecordId()),
  focusId: 'connection-origin',
  names: { added: 'the connection', changed: 'the changed connection', restored: 'the restored connection' },
};

export function WormholesWorkspace() {
  const { records: connections, form, formRef, change, editing, formNotice, listNotice, submit, cancelEdit, startEdit, removeAndOffer, offer, takeUndo } =
    useLogEditor(WORMHOLE_LOG);
  const [filterText, setFilterText] = useState('');
  const [filterLifetime, setFilterLifetime] = useState(ALL_LIFETIMES);

  // The field shows each keystroke at once; the list follows when the filter has run.
  const listedText = useDeferredValue(filterText);
  const shown = useMemo(() => filterConnections(connections, listedText, filterLifetime), [connections, listedText, filterLifetime]);

  const deleteConnection = useCallback(
    (connection: WormholeConnection) =>
      removeAndOffer((entry) => entry.id === connection.id, () => `Wormhole ${connectionRoute(connection)} deleted.`),
    [removeAndOffer],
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
          <form ref={formRef} className="logbook-card" onSubmit={submit} aria-labelledby="connection-form-heading">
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
            <LogFormFooter editing={editing !== undefined} notice={formNotice} saveLabel="SAVE CONNECTION" onCancel={cancelEdit} />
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
      <UndoToast offer={offer} onUndo={takeUndo} />
    </div>
  );
}

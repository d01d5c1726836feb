import { useCallback, useEffect, useState } from 'react';
import { CLIPBOARD_FAILED, copyText } from '../../shell/clipboard';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useLogEditor } from '../../shell/logs/useLogEditor';
import { LogFormFooter } from '../../shell/logs/LogFormFooter';
import { UndoToast } from '../../shell/logs/UndoToast';
import { buildShareBlock, copiedMessage } from './shareBlock';
import { loadSignatures, saveSignatures, SIGNATURE_GROUPS, type SignatureRecord } from './signatureRecord';
import '../../shell/logs/logbook.css';
import {
  ALL_GROUPS,
  ALL_SYSTEMS,
  createSignature,
  editSignature,
  EMPTY_SIGNATURE_FORM,
  signatureForm,
  signatureIdInput,
  systemKey,
  type SignatureFilter,
  type SignatureForm,
} from './explorationRules';
import { importPaste } from './pasteImport';
import { looksLikeShareBlock } from './probeScan';
import { ShareCard, type Notice } from './ShareCard';
import { SignatureLog } from './SignatureLog';

interface ExplorationWorkspaceProps {
  onOpenWormholes: () => void;
}

// Stale marks follow the clock while the log is open.
const CLOCK_MS = 60_000;

const SIGNATURE_LOG = {
  load: loadSignatures,
  save: saveSignatures,
  emptyForm: () => EMPTY_SIGNATURE_FORM,
  formOf: signatureForm,
  recordOf: (form: SignatureForm, edited: SignatureRecord | undefined) =>
    edited ? editSignature(edited, form) : createSignature(form, newRecordId(), new Date()),
  focusId: 'signature-id',
  names: { added: 'the signature', changed: 'the changed signature', restored: 'the restored signatures' },
};

export function ExplorationWorkspace({ onOpenWormholes }: ExplorationWorkspaceProps) {
  const { records: log, replaceAll, form, formRef, change, editing, formNotice, listNotice, submit, cancelEdit, startEdit, removeAndOffer, offer, takeUndo } =
    useLogEditor(SIGNATURE_LOG);
  const [paste, setPaste] = useState('');
  const [shareNotice, setShareNotice] = useState<Notice>();
  const [filter, setFilter] = useState<SignatureFilter>({ text: '', group: ALL_GROUPS, system: ALL_SYSTEMS });
  const [now, setNow] = useState(Date.now);

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => clearInterval(timer);
  }, []);

  const deleteSignature = useCallback(
    (record: SignatureRecord) => removeAndOffer((entry) => entry.id === record.id, () => `Signature ${record.signatureId} deleted.`),
    [removeAndOffer],
  );

  const deleteSystem = useCallback(
    (key: string, name: string) => {
      removeAndOffer(
        (record) => systemKey(record.system) === key,
        (count) => (count === 1 ? `1 signature in ${name} deleted.` : `${count.toLocaleString()} signatures in ${name} deleted.`),
      );
      setFilter((current) => ({ ...current, system: ALL_SYSTEMS }));
    },
    [removeAndOffer],
  );

  function copyShareBlock() {
    // Called straight from the click: the web view grants the clipboard only to a user gesture.
    copyText(buildShareBlock(log, new Date())).then(
      () => setShareNotice({ text: copiedMessage(log.length), tone: 'info' }),
      () => setShareNotice({ text: CLIPBOARD_FAILED, tone: 'error' }),
    );
  }

  function importShared() {
    const outcome = importPaste(paste, log, form.system, new Date());
    if ('refused' in outcome) {
      setShareNotice({ text: outcome.refused, tone: 'error' });
      return;
    }
    if (!replaceAll(outcome.log)) {
      setShareNotice({
        text: notSavedMessage(looksLikeShareBlock(paste) ? 'the shared signatures' : 'the probe-scanner signatures'),
        tone: 'error',
      });
      return;
    }
    setPaste('');
    setShareNotice({ text: outcome.message, tone: 'info' });
  }

  return (
    <div className="dashboard logbook-page exploration-workspace">
      <PageHeader
        eyebrow="COSMIC SIGNATURE WORKSPACE"
        title="EXPLORATION"
        description="Manual notes only. ORVELLA never controls probes or the EVE client."
        badge={<DataBadge status="MANUAL DATA" />}
      />
      <div className="logbook">
        <div className="logbook-column">
          <form ref={formRef} className="logbook-card" onSubmit={submit} aria-labelledby="signature-form-heading">
            <p className="eyebrow">{editing ? 'EDITING' : 'MANUAL ENTRY'}</p>
            <h2 id="signature-form-heading">{editing ? 'Edit the signature' : 'Log a signature'}</h2>
            <label className="log-field">
              <span>SIGNATURE ID</span>
              <input
                id="signature-id"
                required
                placeholder="ABC-123"
                value={form.signatureId}
                onChange={(event) => change('signatureId', signatureIdInput(event.target.value))}
              />
            </label>
            <div className="log-field-pair">
              <label className="log-field">
                <span>SYSTEM</span>
                <input value={form.system} onChange={(event) => change('system', event.target.value)} />
              </label>
              <label className="log-field">
                <span>GROUP</span>
                <select value={form.group} onChange={(event) => change('group', event.target.value)}>
                  {SIGNATURE_GROUPS.map((group) => (
                    <option key={group}>{group}</option>
                  ))}
                </select>
              </label>
            </div>
            <div className="log-field-pair">
              <label className="log-field">
                <span>SCAN STRENGTH</span>
                <input placeholder="e.g. 72%" value={form.scanStrength} onChange={(event) => change('scanStrength', event.target.value)} />
              </label>
              <label className="log-field">
                <span>SITE NAME</span>
                <input value={form.siteName} onChange={(event) => change('siteName', event.target.value)} />
              </label>
            </div>
            <label className="log-field">
              <span>NOTES</span>
              <textarea rows={3} value={form.notes} onChange={(event) => change('notes', event.target.value)} />
            </label>
            <label className="log-check">
              <input type="checkbox" checked={form.bookmarked} onChange={(event) => change('bookmarked', event.target.checked)} />
              BOOKMARK CREATED
            </label>
            <LogFormFooter editing={editing !== undefined} notice={formNotice} saveLabel="SAVE SIGNATURE" onCancel={cancelEdit} />
          </form>
          <section className="logbook-card" aria-labelledby="probing-heading">
            <p className="eyebrow">PROBING REFERENCE</p>
            <h2 id="probing-heading">Position first. Shrink second.</h2>
            <p className="probe-steps">Move probes over the result before reducing range: 8 AU → 4 AU → 2 AU → 1 AU → 0.5 AU.</p>
            <button type="button" className="outline-action" onClick={onOpenWormholes}>
              OPEN WORMHOLE TRACKER
            </button>
          </section>
        </div>
        <div className="logbook-column">
          <ShareCard
            paste={paste}
            system={form.system}
            notice={shareNotice}
            onPaste={setPaste}
            onCopy={copyShareBlock}
            onImport={importShared}
          />
          <SignatureLog
            log={log}
            filter={filter}
            now={now}
            editing={editing}
            notice={listNotice}
            onFilter={setFilter}
            onEdit={startEdit}
            onDelete={deleteSignature}
            onDeleteSystem={deleteSystem}
          />
        </div>
      </div>
      <UndoToast offer={offer} onUndo={takeUndo} />
    </div>
  );
}

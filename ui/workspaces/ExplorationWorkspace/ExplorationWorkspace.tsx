import { useState, type FormEvent } from 'react';
import { CLIPBOARD_FAILED, copyText } from '../../shell/clipboard';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { LogNotice } from '../../shell/logs/LogNotice';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useStoredLog } from '../../shell/logs/useStoredLog';
import { buildShareBlock, copiedMessage, importedMessage, INVALID_SHARE_BLOCK } from './shareBlock';
import { loadSignatures, saveSignatures, SIGNATURE_GROUPS } from './signatureRecord';
import '../../shell/logs/logbook.css';
import { createSignature, EMPTY_SIGNATURE_FORM, mergeImport, signatureIdInput, type SignatureForm } from './explorationRules';
import { SignatureList } from './SignatureList';

interface ExplorationWorkspaceProps {
  onOpenWormholes: () => void;
}

interface Notice {
  text: string;
  tone: 'info' | 'error';
}

export function ExplorationWorkspace({ onOpenWormholes }: ExplorationWorkspaceProps) {
  const { records: log, setRecords: setLog, add } = useStoredLog(loadSignatures, saveSignatures);
  const [form, setForm] = useState<SignatureForm>(EMPTY_SIGNATURE_FORM);
  const [formNotice, setFormNotice] = useState<string>();
  const [paste, setPaste] = useState('');
  const [shareNotice, setShareNotice] = useState<Notice>();

  const change = <Field extends keyof SignatureForm>(field: Field, value: SignatureForm[Field]) =>
    setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    const record = createSignature(form, newRecordId());
    if (!record) return;
    if (!add(record)) {
      setFormNotice(notSavedMessage('the signature'));
      return;
    }
    setForm(EMPTY_SIGNATURE_FORM);
    setFormNotice(undefined);
  }

  function copyShareBlock() {
    // Called straight from the click: the web view grants the clipboard only to a user gesture.
    copyText(buildShareBlock(log, new Date())).then(
      () => setShareNotice({ text: copiedMessage(log.length), tone: 'info' }),
      () => setShareNotice({ text: CLIPBOARD_FAILED, tone: 'error' }),
    );
  }

  function importShared() {
    const merged = mergeImport(paste, log);
    if (!merged) {
      setShareNotice({ text: INVALID_SHARE_BLOCK, tone: 'error' });
      return;
    }
    try {
      saveSignatures(merged.log);
    } catch {
      setShareNotice({ text: notSavedMessage('the shared signatures'), tone: 'error' });
      return;
    }
    setLog(merged.log);
    setPaste('');
    setShareNotice({ text: importedMessage(merged.imported), tone: 'info' });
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
          <form className="logbook-card" onSubmit={save} aria-labelledby="signature-form-heading">
            <p className="eyebrow">MANUAL ENTRY</p>
            <h2 id="signature-form-heading">Log a signature</h2>
            <label className="log-field">
              <span>SIGNATURE ID</span>
              <input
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
            <LogNotice message={formNotice} tone="error" />
            <button type="submit" className="primary-action">
              SAVE SIGNATURE
            </button>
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
          <section className="logbook-card" aria-labelledby="share-heading">
            <p className="eyebrow">SHARE / MANUAL DATA</p>
            <h2 id="share-heading">Exchange signature logs</h2>
            <p>
              Copy your current log to chat, or paste a block another ORVELLA player sent you. Imported records remain
              clearly manual—not live CCP intelligence.
            </p>
            <div className="log-actions">
              <button type="button" className="outline-action" onClick={copyShareBlock}>
                COPY SHARE BLOCK
              </button>
            </div>
            <textarea
              className="share-paste"
              aria-label="SHARE BLOCK"
              placeholder="Paste a ORVELLA signature share block here"
              value={paste}
              onChange={(event) => setPaste(event.target.value)}
            />
            <div className="log-actions">
              <button type="button" className="outline-action" disabled={paste.trim() === ''} onClick={importShared}>
                IMPORT SHARED LOG
              </button>
            </div>
            <LogNotice message={shareNotice?.text} tone={shareNotice?.tone} />
          </section>
          <section className="logbook-card" aria-labelledby="signature-log-heading">
            <p className="eyebrow">LOCAL SIGNATURE LOG</p>
            <h2 id="signature-log-heading">{log.length.toLocaleString()} signatures</h2>
            <SignatureList signatures={log} />
          </section>
        </div>
      </div>
    </div>
  );
}

import { Copy, LockKeyhole, ShieldCheck, Trash2 } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import { loadTrainingSnapshot } from '../../core/esi/characterSync';
import { useActivePilotOnce } from '../../shell/activePilot';
import { CLIPBOARD_FAILED, copyText } from '../../shell/clipboard';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { spacesOnlyTitleNotice } from '../../shell/blankTitle';
import { LogNotice } from '../../shell/logs/LogNotice';
import '../../shell/logs/logbook.css';
import './feedback.css';
import { addToOutbox, deleteFromOutbox, readOutbox } from './feedbackOutbox';
import {
  createdAtText,
  createReport,
  EMPTY_REPORT_FORM,
  REPORT_AREAS,
  REPORT_LIMITS,
  REPORT_TYPES,
  reportFormComplete,
  reportText,
  SAMPLE_REPORT,
  type FeedbackReport,
  type ReportForm,
} from './feedbackReport';
import { eligibilityText, isEligible, startSkillCheck, type SkillCheck } from './skillCheck';

const SAVED = 'Feedback saved on this device. Review it below and copy it when you are ready to share it.';
const COPIED = 'Feedback report copied. It contains no EVE credentials.';
const NOT_SAVED = 'ORVELLA could not save this report: local storage on this device is full or unavailable. Nothing was saved.';
const NOT_DELETED = 'ORVELLA could not delete the report: local storage on this device is unavailable. The report is still saved.';

export function FeedbackWorkspace() {
  const pilot = useActivePilotOnce();
  const [check, setCheck] = useState<SkillCheck>(() => (pilot ? { state: 'running' } : { state: 'no-pilot' }));
  const [outbox, setOutbox] = useState(readOutbox);
  const [form, setForm] = useState<ReportForm>(EMPTY_REPORT_FORM);
  const [notice, setNotice] = useState<{ text: string; tone: 'info' | 'error' }>();

  useEffect(() => {
    if (!pilot) return undefined;
    return startSkillCheck(pilot.characterId, loadTrainingSnapshot, setCheck);
  }, [pilot]);

  const eligible = isEligible(check);
  const eligibility = eligibilityText(check, pilot?.characterName ?? '');
  const change = <Field extends keyof ReportForm>(field: Field, value: ReportForm[Field]) =>
    setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    if (!eligible || !reportFormComplete(form)) return;
    const total = check.state === 'verified' ? check.totalSkillPoints : undefined;
    try {
      addToOutbox(createReport(form, pilot ?? undefined, total, new Date(), crypto.randomUUID()));
    } catch {
      setNotice({ text: NOT_SAVED, tone: 'error' });
      return;
    }
    setOutbox(readOutbox());
    setForm((current) => ({ ...current, title: '', details: '', steps: '', expected: '' }));
    setNotice({ text: SAVED, tone: 'info' });
  }

  function copy(report: FeedbackReport) {
    copyText(reportText(report)).then(
      () => setNotice({ text: COPIED, tone: 'info' }),
      () => setNotice({ text: CLIPBOARD_FAILED, tone: 'error' }),
    );
  }

  function remove(id: string) {
    try {
      deleteFromOutbox(id);
    } catch {
      setNotice({ text: NOT_DELETED, tone: 'error' });
      return;
    }
    setOutbox(readOutbox());
  }

  return (
    <div className="dashboard logbook-page feedback-workspace">
      <PageHeader
        eyebrow="CLOSED BETA / VERIFIED PILOTS"
        title="FEEDBACK"
        description="Tell us what broke, what confused you, or what ORVELLA should change."
        badge={<DataBadge status={eligible ? 'LIVE DATA' : 'UNAVAILABLE'} />}
      />
      <section className={eligible ? 'eligibility-panel eligible' : 'eligibility-panel'} aria-live="polite">
        {eligible ? <ShieldCheck size={22} aria-hidden="true" /> : <LockKeyhole size={22} aria-hidden="true" />}
        <div>
          <p className="eyebrow">CCP SKILL-POINT CHECK</p>
          <h2 className="eligibility-state">{eligibility.state}</h2>
          <p className="eligibility-line">{eligibility.line}</p>
        </div>
      </section>
      <div className="feedback-grid">
        <form className="logbook-card feedback-form" onSubmit={save} aria-labelledby="feedback-form-heading">
          <p className="eyebrow">STRUCTURED REPORT</p>
          <h2 id="feedback-form-heading">What should we know?</h2>
          <fieldset disabled={!eligible}>
            <div className="log-field-pair">
              <label className="log-field">
                <span>TYPE</span>
                <select value={form.category} onChange={(event) => change('category', event.target.value)}>
                  {REPORT_TYPES.map((type) => (
                    <option key={type}>{type}</option>
                  ))}
                </select>
              </label>
              <label className="log-field">
                <span>AREA</span>
                <select value={form.workspace} onChange={(event) => change('workspace', event.target.value)}>
                  {REPORT_AREAS.map((area) => (
                    <option key={area}>{area}</option>
                  ))}
                </select>
              </label>
            </div>
            <label className="log-field">
              <span>SHORT TITLE</span>
              <input
                maxLength={REPORT_LIMITS.title}
                placeholder="Example: Route search hides the best match"
                value={form.title}
                onChange={(event) => change('title', event.target.value)}
              />
            </label>
            <LogNotice message={spacesOnlyTitleNotice(form.title, 'short title')} tone="error" />
            <label className="log-field">
              <span>WHAT HAPPENED OR WHAT SHOULD CHANGE?</span>
              <textarea
                rows={5}
                maxLength={REPORT_LIMITS.details}
                placeholder="Give us enough detail to understand the problem or idea."
                value={form.details}
                onChange={(event) => change('details', event.target.value)}
              />
            </label>
            <label className="log-field">
              <span>
                STEPS TO REPRODUCE <small>OPTIONAL</small>
              </span>
              <textarea
                rows={3}
                maxLength={REPORT_LIMITS.steps}
                placeholder="1. Open…  2. Click…  3. See…"
                value={form.steps}
                onChange={(event) => change('steps', event.target.value)}
              />
            </label>
            <label className="log-field">
              <span>
                EXPECTED RESULT <small>OPTIONAL</small>
              </span>
              <textarea
                rows={2}
                maxLength={REPORT_LIMITS.expected}
                placeholder="What did you expect instead?"
                value={form.expected}
                onChange={(event) => change('expected', event.target.value)}
              />
            </label>
            <label className="log-check feedback-consent">
              <input
                type="checkbox"
                checked={form.includeCharacterName}
                onChange={(event) => change('includeCharacterName', event.target.checked)}
              />
              Include my EVE character name in the report
            </label>
            <button type="submit" className="primary-action" disabled={!eligible || !reportFormComplete(form)}>
              SAVE FEEDBACK
            </button>
          </fieldset>
          <p className="feedback-footnote">
            Reports include the app version and whether the in-app skill check passed. Your character name is optional;
            character IDs and exact skill totals are excluded. Review your text before sending. Credentials and asset lists
            are never added automatically.
          </p>
          {eligible ? null : (
            <div className="feedback-lock">
              <LockKeyhole size={20} aria-hidden="true" />
              VERIFY AN ELIGIBLE PILOT TO UNLOCK
            </div>
          )}
        </form>
        <section className="logbook-card" aria-labelledby="saved-reports-heading">
          <p className="eyebrow">YOUR DEVICE</p>
          <h2 id="saved-reports-heading">Saved reports</h2>
          {notice ? (
            <p className={`log-notice ${notice.tone}`} role={notice.tone === 'error' ? 'alert' : 'status'}>
              {notice.text}
            </p>
          ) : null}
          <article className="report-card sample">
            <p className="report-kind">SAMPLE REPORT · NOT SENT</p>
            <h3>{SAMPLE_REPORT.title}</h3>
            <div className="report-actions">
              <button type="button" className="outline-action" onClick={() => copy(SAMPLE_REPORT)}>
                <Copy size={13} aria-hidden="true" />
                COPY SAMPLE
              </button>
            </div>
          </article>
          {outbox.length === 0 ? (
            <div className="log-empty">
              <h3>No tester reports saved yet</h3>
              <p>The sample above is only a preview. Real reports stay on this computer until you copy them.</p>
            </div>
          ) : (
            <ul className="log-list">
              {outbox.map((report, index) => (
                <li key={report.id || `report-${index}`} className="report-card">
                  <p className="report-kind">
                    {report.category} · {report.workspace}
                  </p>
                  <h3>{report.title}</h3>
                  <p className="log-meta">{createdAtText(report.createdAt)}</p>
                  <div className="report-actions">
                    <button type="button" className="outline-action" onClick={() => copy(report)}>
                      <Copy size={13} aria-hidden="true" />
                      COPY
                    </button>
                    <button type="button" className="outline-action danger" aria-label="Delete report" onClick={() => remove(report.id)}>
                      <Trash2 size={13} aria-hidden="true" />
                    </button>
                  </div>
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>
    </div>
  );
}

import { errorSentence } from '../../core/errorSentence';
import { useState } from 'react';
import { describeOperation, RESULT_NOT_SAVED, resultFields, updateOperation, type OperationSummary, type StoredOperation } from './operationHistory';
import { countText } from '../../shell/countText';

interface OperationHistoryListProps {
  entries: readonly StoredOperation[];
  onChange: (entries: StoredOperation[]) => void;
}

function localTime(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? 'time not recorded' : date.toLocaleString();
}

function travelText(entry: OperationSummary): string {
  if (entry.routeJumps !== undefined) return countText(entry.routeJumps, 'jump', 'jumps');
  return entry.destinationName ? 'route unavailable' : 'travel not planned';
}

export function OperationHistoryList({ entries, onChange }: OperationHistoryListProps) {
  if (entries.length === 0) return null;
  return (
    <section className="plan-history" aria-label="Local operation history">
      <p className="eyebrow">LOCAL OPERATION HISTORY</p>
      <ul>
        {entries.slice(0, 4).map((entry) => (
          <HistoryEntry key={entry.id} entry={describeOperation(entry)} onChange={onChange} />
        ))}
      </ul>
    </section>
  );
}

function HistoryEntry({ entry, onChange }: { entry: OperationSummary; onChange: (entries: StoredOperation[]) => void }) {
  const [recording, setRecording] = useState(false);
  const [duration, setDuration] = useState(entry.manualDurationMinutes === undefined ? '' : String(entry.manualDurationMinutes));
  const [note, setNote] = useState(entry.manualOutcome ?? '');
  const [error, setError] = useState<string | null>(null);

  const save = () => {
    try {
      onChange(updateOperation(entry.id, resultFields(duration, note)));
      setRecording(false);
      setError(null);
    } catch (failure) {
      // The form stays open with what was typed.
      setError(errorSentence(failure, RESULT_NOT_SAVED, 'show'));
    }
  };

  return (
    <li className="plan-history-entry">
      <p>
        {entry.activity} · {entry.shipName} → {entry.destinationName ?? 'Destination undecided'} · {travelText(entry)} · {entry.timeWindow}{' '}
        <span className="plan-history-time">{localTime(entry.createdAt)}</span>
      </p>
      {entry.preparationContext !== undefined && (
        <details>
          <summary>Preparation brief</summary>
          <p>{entry.preparationContext}</p>
          <ol>
            {(entry.preparationChecklist ?? []).map((step, index) => (
              <li key={index}>{step}</li>
            ))}
          </ol>
        </details>
      )}
      {entry.completedAt !== undefined ? (
        <p className="plan-result">
          RESULT RECORDED
          {entry.manualDurationMinutes !== undefined && ` · ${entry.manualDurationMinutes} min`}
          {entry.manualOutcome !== undefined && ` · ${entry.manualOutcome}`}{' '}
          <span className="plan-history-time">{localTime(entry.completedAt)}</span>
        </p>
      ) : recording ? (
        <div className="plan-result-form">
          <label>
            DURATION (MINUTES)
            <input inputMode="numeric" placeholder="Optional" value={duration} onChange={(event) => setDuration(event.target.value)} />
          </label>
          <label>
            RESULT / NOTE
            <input placeholder="Optional manual note" value={note} onChange={(event) => setNote(event.target.value)} />
          </label>
          <div className="plan-result-actions">
            <button type="button" className="primary-action" onClick={save}>SAVE RESULT</button>
            <button type="button" className="outline-action" onClick={() => setRecording(false)}>CANCEL</button>
          </div>
          <p className="command-note">These are your manual notes. ORVELLA does not infer or observe EVE activity results.</p>
          {error && <p className="form-error" role="alert">{error}</p>}
        </div>
      ) : (
        <button type="button" className="outline-action" onClick={() => setRecording(true)}>RECORD RESULT</button>
      )}
    </li>
  );
}

import { Bookmark } from 'lucide-react';
import { memo, useCallback } from 'react';
import { groupClassName, isStale, signatureDetailLine, signatureHeadline, type SignatureRecord } from './signatureRecord';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { RowActions } from '../../shell/logs/RowActions';
import { LogWindow } from '../../shell/logs/LogWindow';
import { estimatedTextLines, LINE_HEIGHT } from '../../shell/logs/longText';
import { loggedAgo } from './explorationRules';

interface SignatureRowProps {
  record: SignatureRecord;
  now: number;
  editing: boolean;
  onEdit: (record: SignatureRecord) => void;
  onDelete: (record: SignatureRecord) => void;
}

const SignatureRow = memo(function SignatureRow({ record, now, editing, onEdit, onDelete }: SignatureRowProps) {
  const groupClass = groupClassName(record.group);
  const stale = isStale(record, now);
  const classes = ['log-row', 'signature-row', stale ? 'stale' : '', editing ? 'editing' : ''].filter(Boolean).join(' ');
  return (
    <div className={classes}>
      <span className={groupClass ? `signature-marker ${groupClass}` : 'signature-marker'} aria-hidden="true" />
      <div className="log-row-text">
        <h3>{signatureHeadline(record)}</h3>
        <p className="log-meta">{signatureDetailLine(record)}</p>
        {stale ? (
          <p className="log-meta">
            <span className="log-tag stale">STALE</span> LOGGED {loggedAgo(record, now)}
          </p>
        ) : null}
        {record.notes !== '' ? <ExpandableText text={record.notes} /> : null}
      </div>
      {record.bookmarked ? (
        <span className="log-mark" title="Bookmark created">
          <Bookmark size={16} aria-label="Bookmark created" />
        </span>
      ) : null}
      <RowActions name={record.signatureId} editing={editing} onEdit={() => onEdit(record)} onDelete={() => onDelete(record)} />
    </div>
  );
});

interface SignatureListProps {
  signatures: readonly SignatureRecord[];
  /** The time stale marks are judged by (ms). */
  now: number;
  editing?: string;
  onEdit: (record: SignatureRecord) => void;
  onDelete: (record: SignatureRecord) => void;
}

// Headline, detail line and padding, then the stale line and the notes' lines.
function estimateSignatureHeight(record: SignatureRecord, now: number): number {
  const staleLine = isStale(record, now) ? 1 : 0;
  return 76 + (staleLine + estimatedTextLines(record.notes)) * LINE_HEIGHT;
}

export const SignatureList = memo(function SignatureList({ signatures, now, editing, onEdit, onDelete }: SignatureListProps) {
  const renderSignature = useCallback(
    (record: SignatureRecord) => <SignatureRow record={record} now={now} editing={record.id === editing} onEdit={onEdit} onDelete={onDelete} />,
    [now, editing, onEdit, onDelete],
  );
  const estimateHeight = useCallback((record: SignatureRecord) => estimateSignatureHeight(record, now), [now]);
  return (
    <LogWindow
      records={signatures}
      renderRecord={renderSignature}
      estimateHeight={estimateHeight}
      label="Signatures"
      className="signature-log"
    />
  );
});

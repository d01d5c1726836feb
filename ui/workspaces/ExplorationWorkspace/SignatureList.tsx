import { Bookmark } from 'lucide-react';
import { memo } from 'react';
import { groupClassName, isStale, signatureDetailLine, signatureHeadline, type SignatureRecord } from './signatureRecord';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { RowActions } from '../../shell/logs/RowActions';
import { useProgressiveCount } from '../../shell/logs/useProgressiveCount';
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
    <li className={classes}>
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
    </li>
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

export const SignatureList = memo(function SignatureList({ signatures, now, editing, onEdit, onDelete }: SignatureListProps) {
  const shown = useProgressiveCount(signatures.length);
  return (
    <ul className="log-list signature-log">
      {signatures.slice(0, shown).map((record) => (
        <SignatureRow key={record.id} record={record} now={now} editing={record.id === editing} onEdit={onEdit} onDelete={onDelete} />
      ))}
    </ul>
  );
});

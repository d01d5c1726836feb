import { Bookmark } from 'lucide-react';
import { memo } from 'react';
import { groupClassName, signatureDetailLine, signatureHeadline, type SignatureRecord } from './signatureRecord';
import { useProgressiveCount } from '../../shell/logs/useProgressiveCount';

const SignatureRow = memo(function SignatureRow({ record }: { record: SignatureRecord }) {
  const groupClass = groupClassName(record.group);
  return (
    <li className="log-row signature-row">
      <span className={groupClass ? `signature-marker ${groupClass}` : 'signature-marker'} aria-hidden="true" />
      <div className="log-row-text">
        <h3>{signatureHeadline(record)}</h3>
        <p className="log-meta">{signatureDetailLine(record)}</p>
        {record.notes !== '' ? <p className="log-body">{record.notes}</p> : null}
      </div>
      {record.bookmarked ? (
        <span className="log-mark" title="Bookmark created">
          <Bookmark size={16} aria-label="Bookmark created" />
        </span>
      ) : null}
    </li>
  );
});

export const SignatureList = memo(function SignatureList({ signatures }: { signatures: readonly SignatureRecord[] }) {
  const shown = useProgressiveCount(signatures.length);
  return (
    <ul className="log-list signature-log">
      {signatures.slice(0, shown).map((record) => (
        <SignatureRow key={record.id} record={record} />
      ))}
    </ul>
  );
});

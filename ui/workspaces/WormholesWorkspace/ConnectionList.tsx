import { Check } from 'lucide-react';
import { memo } from 'react';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { RowActions } from '../../shell/logs/RowActions';
import { useProgressiveCount } from '../../shell/logs/useProgressiveCount';
import { connectionRoute, connectionStateLine, type WormholeConnection } from './wormholeConnection';

interface ConnectionRowProps {
  connection: WormholeConnection;
  editing: boolean;
  onEdit: (connection: WormholeConnection) => void;
  onDelete: (connection: WormholeConnection) => void;
}

const ConnectionRow = memo(function ConnectionRow({ connection, editing, onEdit, onDelete }: ConnectionRowProps) {
  return (
    <li className={editing ? 'log-row wormhole-row editing' : 'log-row wormhole-row'}>
      <div className="log-row-text">
        <h3>{connectionRoute(connection)}</h3>
        <p className="log-meta">{connectionStateLine(connection)}</p>
        {connection.notes !== '' ? <ExpandableText text={connection.notes} /> : null}
      </div>
      {connection.bookmarkCreated ? (
        <span className="log-mark" title="Bookmark created">
          <Check size={16} aria-label="Bookmark created" />
        </span>
      ) : null}
      <RowActions
        name={connectionRoute(connection)}
        editing={editing}
        onEdit={() => onEdit(connection)}
        onDelete={() => onDelete(connection)}
      />
    </li>
  );
});

interface ConnectionListProps {
  connections: readonly WormholeConnection[];
  editing?: string;
  onEdit: (connection: WormholeConnection) => void;
  onDelete: (connection: WormholeConnection) => void;
}

export const ConnectionList = memo(function ConnectionList({ connections, editing, onEdit, onDelete }: ConnectionListProps) {
  const shown = useProgressiveCount(connections.length);
  return (
    <ul className="log-list">
      {connections.slice(0, shown).map((connection) => (
        <ConnectionRow
          key={connection.id}
          connection={connection}
          editing={connection.id === editing}
          onEdit={onEdit}
          onDelete={onDelete}
        />
      ))}
    </ul>
  );
});

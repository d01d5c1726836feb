import { Check } from 'lucide-react';
import { memo, useCallback } from 'react';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { RowActions } from '../../shell/logs/RowActions';
import { LogWindow } from '../../shell/logs/LogWindow';
import { estimatedTextLines, LINE_HEIGHT } from '../../shell/logs/longText';
import { connectionRoute, connectionStateLine, type WormholeConnection } from './wormholeConnection';

interface ConnectionRowProps {
  connection: WormholeConnection;
  editing: boolean;
  onEdit: (connection: WormholeConnection) => void;
  onDelete: (connection: WormholeConnection) => void;
}

const ConnectionRow = memo(function ConnectionRow({ connection, editing, onEdit, onDelete }: ConnectionRowProps) {
  return (
    <div className={editing ? 'log-row wormhole-row editing' : 'log-row wormhole-row'}>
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
    </div>
  );
});

interface ConnectionListProps {
  connections: readonly WormholeConnection[];
  editing?: string;
  onEdit: (connection: WormholeConnection) => void;
  onDelete: (connection: WormholeConnection) => void;
}

// Route, state line and padding, then the notes' lines.
function estimateConnectionHeight(connection: WormholeConnection): number {
  return 76 + estimatedTextLines(connection.notes) * LINE_HEIGHT;
}

export const ConnectionList = memo(function ConnectionList({ connections, editing, onEdit, onDelete }: ConnectionListProps) {
  const renderConnection = useCallback(
    (connection: WormholeConnection) => (
      <ConnectionRow connection={connection} editing={connection.id === editing} onEdit={onEdit} onDelete={onDelete} />
    ),
    [editing, onEdit, onDelete],
  );
  return <LogWindow records={connections} renderRecord={renderConnection} estimateHeight={estimateConnectionHeight} label="Wormhole connections" />;
});

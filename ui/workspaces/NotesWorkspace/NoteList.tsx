import { memo, useCallback } from 'react';
import type { NoteRecord } from './noteRecord';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { LogWindow } from '../../shell/logs/LogWindow';
import { estimatedTextLines, LINE_HEIGHT } from '../../shell/logs/longText';
import { RowActions } from '../../shell/logs/RowActions';

interface NoteRowProps {
  note: NoteRecord;
  editing: boolean;
  onEdit: (note: NoteRecord) => void;
  onDelete: (note: NoteRecord) => void;
}

const NoteRow = memo(function NoteRow({ note, editing, onEdit, onDelete }: NoteRowProps) {
  return (
    <div className={editing ? 'log-row note-row editing' : 'log-row note-row'}>
      <div className="log-row-text">
        <span className="log-tag">{note.category}</span>
        <h3>{note.title}</h3>
        {note.body !== '' ? <ExpandableText text={note.body} /> : null}
        <p className="log-meta">UPDATED {note.updatedAt}</p>
      </div>
      <RowActions name={note.title} editing={editing} onEdit={() => onEdit(note)} onDelete={() => onDelete(note)} />
    </div>
  );
});

// Tag, title, meta and padding, then the body's lines (a long one shows its first lines and MORE).
function estimateNoteHeight(note: NoteRecord): number {
  return 97 + estimatedTextLines(note.body) * LINE_HEIGHT;
}

interface NoteListProps {
  notes: readonly NoteRecord[];
  editing?: string;
  onEdit: (note: NoteRecord) => void;
  onDelete: (note: NoteRecord) => void;
}

export const NoteList = memo(function NoteList({ notes, editing, onEdit, onDelete }: NoteListProps) {
  const renderNote = useCallback(
    (note: NoteRecord) => <NoteRow note={note} editing={note.id === editing} onEdit={onEdit} onDelete={onDelete} />,
    [editing, onEdit, onDelete],
  );
  return <LogWindow records={notes} renderRecord={renderNote} estimateHeight={estimateNoteHeight} label="Notes" />;
});

import { memo } from 'react';
import type { NoteRecord } from './noteRecord';
import { ExpandableText } from '../../shell/logs/ExpandableText';
import { RowActions } from '../../shell/logs/RowActions';
import { useProgressiveCount } from '../../shell/logs/useProgressiveCount';

interface NoteRowProps {
  note: NoteRecord;
  editing: boolean;
  onEdit: (note: NoteRecord) => void;
  onDelete: (note: NoteRecord) => void;
}

const NoteRow = memo(function NoteRow({ note, editing, onEdit, onDelete }: NoteRowProps) {
  return (
    <li className={editing ? 'log-row note-row editing' : 'log-row note-row'}>
      <div className="log-row-text">
        <span className="log-tag">{note.category}</span>
        <h3>{note.title}</h3>
        {note.body !== '' ? <ExpandableText text={note.body} /> : null}
        <p className="log-meta">UPDATED {note.updatedAt}</p>
      </div>
      <RowActions name={note.title} editing={editing} onEdit={() => onEdit(note)} onDelete={() => onDelete(note)} />
    </li>
  );
});

interface NoteListProps {
  notes: readonly NoteRecord[];
  editing?: string;
  onEdit: (note: NoteRecord) => void;
  onDelete: (note: NoteRecord) => void;
}

export const NoteList = memo(function NoteList({ notes, editing, onEdit, onDelete }: NoteListProps) {
  const shown = useProgressiveCount(notes.length);
  return (
    <ul className="log-list">
      {notes.slice(0, shown).map((note) => (
        <NoteRow key={note.id} note={note} editing={note.id === editing} onEdit={onEdit} onDelete={onDelete} />
      ))}
    </ul>
  );
});

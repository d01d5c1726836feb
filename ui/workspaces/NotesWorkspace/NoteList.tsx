import { memo } from 'react';
import type { NoteRecord } from '../localTools/noteRecord';

export const NoteList = memo(function NoteList({ notes }: { notes: readonly NoteRecord[] }) {
  return (
    <ul className="log-list">
      {notes.map((note) => (
        <li key={note.id} className="log-row note-row">
          <div className="log-row-text">
            <span className="log-tag">{note.category}</span>
            <h3>{note.title}</h3>
            {note.body !== '' ? <p className="log-body">{note.body}</p> : null}
            <p className="log-meta">UPDATED {note.updatedAt}</p>
          </div>
        </li>
      ))}
    </ul>
  );
});

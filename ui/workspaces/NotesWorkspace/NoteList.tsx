import { memo } from 'react';
import type { NoteRecord } from './noteRecord';
import { useProgressiveCount } from '../../shell/logs/useProgressiveCount';

const NoteRow = memo(function NoteRow({ note }: { note: NoteRecord }) {
  return (
    <li className="log-row note-row">
      <div className="log-row-text">
        <span className="log-tag">{note.category}</span>
        <h3>{note.title}</h3>
        {note.body !== '' ? <p className="log-body">{note.body}</p> : null}
        <p className="log-meta">UPDATED {note.updatedAt}</p>
      </div>
    </li>
  );
});

export const NoteList = memo(function NoteList({ notes }: { notes: readonly NoteRecord[] }) {
  const shown = useProgressiveCount(notes.length);
  return (
    <ul className="log-list">
      {notes.slice(0, shown).map((note) => (
        <NoteRow key={note.id} note={note} />
      ))}
    </ul>
  );
});

import { useCallback, useMemo, useState, type FormEvent } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadNotes, NOTE_CATEGORIES, saveNotes, type NoteRecord } from './noteRecord';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useStoredLog } from '../../shell/logs/useStoredLog';
import { useUndoOffer } from '../../shell/logs/useUndoOffer';
import { UndoToast } from '../../shell/logs/UndoToast';
import { LogNotice } from '../../shell/logs/LogNotice';
import '../../shell/logs/logbook.css';
import { NoteList } from './NoteList';
import { ALL_CATEGORIES, createNote, editNote, EMPTY_NOTE_FORM, filterNotes, noteForm, type NoteForm } from './notesRules';
import { blankTitleSentence } from '../../shell/blankTitle';
import { countText } from '../../shell/countText';

export function NotesWorkspace() {
  const { records: notes, add, update, remove, restore } = useStoredLog(loadNotes, saveNotes);
  const [form, setForm] = useState<NoteForm>(EMPTY_NOTE_FORM);
  const [editing, setEditing] = useState<string>();
  const [notice, setNotice] = useState<string>();
  const [listNotice, setListNotice] = useState<string>();
  const [filterText, setFilterText] = useState('');
  const [filterCategory, setFilterCategory] = useState(ALL_CATEGORIES);
  const { offer, offerUndo, withdraw } = useUndoOffer();

  const shown = useMemo(() => filterNotes(notes, filterText, filterCategory), [notes, filterText, filterCategory]);
  const change = (field: keyof NoteForm) => (value: string) => setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    const editedNote = editing === undefined ? undefined : notes.find((note) => note.id === editing);
    const note = editedNote ? editNote(editedNote, form, new Date()) : createNote(form, new Date(), newRecordId());
    if (!note) {
      // The form keeps what was typed; only the sentence is new.
      setNotice(blankTitleSentence('note title'));
      return;
    }
    if (!(editedNote ? update(note) : add(note))) {
      setNotice(notSavedMessage(editedNote ? 'the changed note' : 'the note'));
      return;
    }
    setForm(EMPTY_NOTE_FORM);
    setEditing(undefined);
    setNotice(undefined);
  }

  function cancelEdit() {
    setForm(EMPTY_NOTE_FORM);
    setEditing(undefined);
    setNotice(undefined);
  }

  const startEdit = useCallback((note: NoteRecord) => {
    setEditing(note.id);
    setForm(noteForm(note));
    setNotice(undefined);
    document.getElementById('note-title')?.focus();
  }, []);

  const deleteNote = useCallback(
    (note: NoteRecord) => {
      const removal = remove((entry) => entry.id === note.id);
      if (!removal) {
        setListNotice(notSavedMessage('the change'));
        return;
      }
      setListNotice(undefined);
      // The typed values stay in the form; saving them makes a new note.
      setEditing((current) => (current === note.id ? undefined : current));
      offerUndo(`Note “${note.title}” deleted.`, () => {
        if (!restore(removal)) setListNotice(notSavedMessage('the restored note'));
      });
    },
    [remove, restore, offerUndo],
  );

  return (
    <div className="dashboard logbook-page notes-workspace">
      <PageHeader
        eyebrow="LOCAL KNOWLEDGE BASE"
        title="NOTES"
        description="Notes stay on this device until an explicit export or sync feature is added."
        badge={<DataBadge status="MANUAL DATA" />}
      />
      <div className="logbook">
        <form className="logbook-card" onSubmit={save} aria-labelledby="note-form-heading">
          <p className="eyebrow">{editing ? 'EDITING' : 'NEW NOTE'}</p>
          <h2 id="note-form-heading">{editing ? 'Edit the note' : 'Capture an observation'}</h2>
          <label className="log-field">
            <span>CATEGORY</span>
            <select value={form.category} onChange={(event) => change('category')(event.target.value)}>
              {NOTE_CATEGORIES.map((category) => (
                <option key={category}>{category}</option>
              ))}
            </select>
          </label>
          <label className="log-field">
            <span>TITLE</span>
            <input id="note-title" required value={form.title} onChange={(event) => change('title')(event.target.value)} />
          </label>
          <label className="log-field">
            <span>NOTE</span>
            <textarea required rows={6} value={form.body} onChange={(event) => change('body')(event.target.value)} />
          </label>
          <LogNotice message={notice} tone="error" />
          {editing ? (
            <div className="log-form-actions">
              <button type="submit" className="primary-action">
                SAVE CHANGES
              </button>
              <button type="button" className="outline-action" onClick={cancelEdit}>
                CANCEL
              </button>
            </div>
          ) : (
            <button type="submit" className="primary-action">
              SAVE NOTE
            </button>
          )}
        </form>
        <section className="logbook-card" aria-labelledby="note-list-heading">
          <p className="eyebrow">SAVED LOCALLY</p>
          <LogNotice message={listNotice} tone="error" />
          {notes.length === 0 ? (
            <div className="log-empty">
              <h2 id="note-list-heading">Your notes will appear here</h2>
              <p>Use them for systems, fittings, sites, wormholes, and anything worth remembering.</p>
            </div>
          ) : (
            <>
              <h2 id="note-list-heading">{countText(notes.length, 'note', 'notes')}</h2>
              <div className="log-filter">
                <input
                  type="search"
                  aria-label="FILTER NOTES"
                  placeholder="Filter by title or text"
                  value={filterText}
                  onChange={(event) => setFilterText(event.target.value)}
                />
                <select aria-label="FILTER CATEGORY" value={filterCategory} onChange={(event) => setFilterCategory(event.target.value)}>
                  {[ALL_CATEGORIES, ...NOTE_CATEGORIES].map((category) => (
                    <option key={category}>{category}</option>
                  ))}
                </select>
              </div>
              {shown.length === 0 ? (
                <p className="log-muted">No notes match this filter.</p>
              ) : (
                <NoteList notes={shown} editing={editing} onEdit={startEdit} onDelete={deleteNote} />
              )}
            </>
          )}
        </section>
      </div>
      <UndoToast
        offer={offer}
        onUndo={(taken) => {
          withdraw();
          taken.undo();
        }}
      />
    </div>
  );
}

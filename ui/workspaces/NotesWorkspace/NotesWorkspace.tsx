import { useCallback, useDeferredValue, useMemo, useState } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadNotes, NOTE_CATEGORIES, saveNotes, type NoteRecord } from './noteRecord';
import { newRecordId } from '../../core/storage/localLog';
import { useLogEditor } from '../../shell/logs/useLogEditor';
import { LogFormFooter } from '../../shell/logs/LogFormFooter';
import { UndoToast } from '../../shell/logs/UndoToast';
import { LogNotice } from '../../shell/logs/LogNotice';
import '../../shell/logs/logbook.css';
import { NoteList } from './NoteList';
import { ALL_CATEGORIES, createNote, editNote, EMPTY_NOTE_FORM, filterNotes, noteForm, type NoteForm } from './notesRules';
import { blankTitleSentence } from '../../shell/blankTitle';
import { countText } from '../../shell/countText';

const NOTE_LOG = {
  load: loadNotes,
  save: saveNotes,
  emptyForm: () => EMPTY_NOTE_FORM,
  formOf: noteForm,
  recordOf: (form: NoteForm, edited: NoteRecord | undefined) =>
    edited ? editNote(edited, form, new Date()) : createNote(form, new Date(), newRecordId()),
  focusId: 'note-title',
  incomplete: blankTitleSentence('note title'),
  names: { added: 'the note', changed: 'the changed note', restored: 'the restored note' },
};

export function NotesWorkspace() {
  const { records: notes, form, formRef, change, editing, formNotice, listNotice, submit, cancelEdit, startEdit, removeAndOffer, offer, takeUndo } =
    useLogEditor(NOTE_LOG);
  const [filterText, setFilterText] = useState('');
  const [filterCategory, setFilterCategory] = useState(ALL_CATEGORIES);

  // The field shows each keystroke at once; the list follows when the filter has run.
  const listedText = useDeferredValue(filterText);
  const shown = useMemo(() => filterNotes(notes, listedText, filterCategory), [notes, listedText, filterCategory]);

  const deleteNote = useCallback(
    (note: NoteRecord) => removeAndOffer((entry) => entry.id === note.id, () => `Note “${note.title}” deleted.`),
    [removeAndOffer],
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
        <form ref={formRef} className="logbook-card" onSubmit={submit} aria-labelledby="note-form-heading">
          <p className="eyebrow">{editing ? 'EDITING' : 'NEW NOTE'}</p>
          <h2 id="note-form-heading">{editing ? 'Edit the note' : 'Capture an observation'}</h2>
          <label className="log-field">
            <span>CATEGORY</span>
            <select value={form.category} onChange={(event) => change('category', event.target.value)}>
              {NOTE_CATEGORIES.map((category) => (
                <option key={category}>{category}</option>
              ))}
            </select>
          </label>
          <label className="log-field">
            <span>TITLE</span>
            <input id="note-title" required value={form.title} onChange={(event) => change('title', event.target.value)} />
          </label>
          <label className="log-field">
            <span>NOTE</span>
            <textarea required rows={6} value={form.body} onChange={(event) => change('body', event.target.value)} />
          </label>
          <LogFormFooter editing={editing !== undefined} notice={formNotice} saveLabel="SAVE NOTE" onCancel={cancelEdit} />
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
      <UndoToast offer={offer} onUndo={takeUndo} />
    </div>
  );
}

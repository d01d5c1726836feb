import { useMemo, useState, type FormEvent } from 'react';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadNotes, NOTE_CATEGORIES, saveNotes } from './noteRecord';
import { newRecordId, notSavedMessage } from '../../core/storage/localLog';
import { useStoredLog } from '../../shell/logs/useStoredLog';
import { LogNotice } from '../../shell/logs/LogNotice';
import '../../shell/logs/logbook.css';
import { NoteList } from './NoteList';
import { ALL_CATEGORIES, createNote, EMPTY_NOTE_FORM, filterNotes, type NoteForm } from './notesRules';
import { countText } from '../../shell/countText';

export function NotesWorkspace() {
  const { records: notes, add } = useStoredLog(loadNotes, saveNotes);
  const [form, setForm] = useState<NoteForm>(EMPTY_NOTE_FORM);
  const [notice, setNotice] = useState<string>();
  const [filterText, setFilterText] = useState('');
  const [filterCategory, setFilterCategory] = useState(ALL_CATEGORIES);

  const shown = useMemo(() => filterNotes(notes, filterText, filterCategory), [notes, filterText, filterCategory]);
  const change = (field: keyof NoteForm) => (value: string) => setForm((current) => ({ ...current, [field]: value }));

  function save(event: FormEvent) {
    event.preventDefault();
    const note = createNote(form, new Date(), newRecordId());
    if (!note) return;
    if (!add(note)) {
      setNotice(notSavedMessage('the note'));
      return;
    }
    setForm(EMPTY_NOTE_FORM);
    setNotice(undefined);
  }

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
          <p className="eyebrow">NEW NOTE</p>
          <h2 id="note-form-heading">Capture an observation</h2>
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
            <input required value={form.title} onChange={(event) => change('title')(event.target.value)} />
          </label>
          <label className="log-field">
            <span>NOTE</span>
            <textarea required rows={6} value={form.body} onChange={(event) => change('body')(event.target.value)} />
          </label>
          <LogNotice message={notice} tone="error" />
          <button type="submit" className="primary-action">
            SAVE NOTE
          </button>
        </form>
        <section className="logbook-card" aria-labelledby="note-list-heading">
          <p className="eyebrow">SAVED LOCALLY</p>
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
              {shown.length === 0 ? <p className="log-muted">No notes match this filter.</p> : <NoteList notes={shown} />}
            </>
          )}
        </section>
      </div>
    </div>
  );
}

import { useCallback, useState, type FormEvent } from 'react';
import { notSavedMessage, type StoredList } from '../../core/storage/localLog';
import { fieldLimitMessage, fitsFieldLimit, limitFormFields } from './fieldLimit';
import { removedIds, type LogRecord } from './logEdits';
import { useStoredLog } from './useStoredLog';
import { useUndoOffer, type UndoOffer } from './useUndoOffer';

export interface LogEditorOptions<T extends LogRecord, F> {
  load: () => StoredList<T>;
  save: (records: readonly T[]) => void;
  /** A blank form, for a new entry. */
  emptyForm: () => F;
  /** The form filled with a saved record, to edit it. */
  formOf: (record: T) => F;
  /** The record the form saves: `edited` changed, or a new one; undefined while the form is incomplete. */
  recordOf: (form: F, edited: T | undefined) => T | undefined;
  /** The form field that takes the focus when a row's EDIT is pressed. */
  focusId: string;
  /** The sentence shown when the form cannot make a record yet (the typed values stay). */
  incomplete?: string;
  /** What a refused save names: "the note", "the changed note", "the restored note". */
  names: { added: string; changed: string; restored: string };
}

/**
 * A manual log with its form: new entries and edits saved through the form,
 * rows deleted with UNDO offered, and the sentences a refused save shows. A
 * deleted entry that was being edited leaves its typed values in the form,
 * where saving makes a new entry of them. Text fields take at most
 * `FIELD_LIMIT` characters each.
 */
export function useLogEditor<T extends LogRecord, F>({ load, save, emptyForm, formOf, recordOf, focusId, incomplete, names }: LogEditorOptions<T, F>) {
  const { records, add, update, remove, restore, replaceAll } = useStoredLog(load, save);
  const [form, setForm] = useState<F>(emptyForm);
  const [editing, setEditing] = useState<string>();
  const [formNotice, setFormNotice] = useState<string>();
  const [listNotice, setListNotice] = useState<string>();
  const { offer, offerUndo, withdraw } = useUndoOffer();

  const change = <Field extends keyof F>(field: Field, value: F[Field]) => {
    // A text the form's own check did not stop (inserted by other means) is refused here.
    const before = form[field];
    if (typeof value === 'string' && typeof before === 'string' && !fitsFieldLimit(before.length, value.length)) {
      setFormNotice(fieldLimitMessage(value.length - before.length));
      return;
    }
    setForm((current) => ({ ...current, [field]: value }));
  };

  /** The form's ref: its text fields refuse text past their limit before it is inserted. */
  const formRef = useCallback(
    (element: HTMLFormElement | null) => (element ? limitFormFields(element, (inserted) => setFormNotice(fieldLimitMessage(inserted))) : undefined),
    [],
  );

  function submit(event: FormEvent) {
    event.preventDefault();
    const edited = editing === undefined ? undefined : records.find((record) => record.id === editing);
    const record = recordOf(form, edited);
    if (!record) {
      setFormNotice(incomplete);
      return;
    }
    if (!(edited ? update(record) : add(record))) {
      setFormNotice(notSavedMessage(edited ? names.changed : names.added));
      return;
    }
    setForm(emptyForm());
    setEditing(undefined);
    setFormNotice(undefined);
  }

  function cancelEdit() {
    setForm(emptyForm());
    setEditing(undefined);
    setFormNotice(undefined);
  }

  const startEdit = useCallback(
    (record: T) => {
      setEditing(record.id);
      setForm(formOf(record));
      setFormNotice(undefined);
      document.getElementById(focusId)?.focus();
    },
    [formOf, focusId],
  );

  /** Deletes the records `pick` chooses and offers UNDO with `message(count)`. */
  const removeAndOffer = useCallback(
    (pick: (record: T) => boolean, message: (count: number) => string) => {
      const removal = remove(pick);
      if (!removal) {
        setListNotice(notSavedMessage('the change'));
        return;
      }
      setListNotice(undefined);
      setEditing((current) => (current !== undefined && removedIds(removal).has(current) ? undefined : current));
      offerUndo(message(removal.count), () => {
        if (!restore(removal)) setListNotice(notSavedMessage(names.restored));
      });
    },
    [remove, restore, offerUndo, names.restored],
  );

  const takeUndo = useCallback(
    (taken: UndoOffer) => {
      withdraw();
      taken.undo();
    },
    [withdraw],
  );

  return { records, replaceAll, form, formRef, change, editing, formNotice, listNotice, submit, cancelEdit, startEdit, removeAndOffer, offer, takeUndo };
}

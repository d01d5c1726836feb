interface RowActionsProps {
  /** What the row is, for the buttons' accessible names ("EDIT ABC-123"). */
  name: string;
  editing: boolean;
  onEdit: () => void;
  onDelete: () => void;
}

/** A log row's EDIT and DELETE. Delete asks nothing: the log offers UNDO instead. */
export function RowActions({ name, editing, onEdit, onDelete }: RowActionsProps) {
  return (
    <div className="log-row-actions">
      <button type="button" className="log-row-action" aria-label={`EDIT ${name}`} aria-pressed={editing} onClick={onEdit}>
        EDIT
      </button>
      <button type="button" className="log-row-action danger" aria-label={`DELETE ${name}`} onClick={onDelete}>
        DELETE
      </button>
    </div>
  );
}

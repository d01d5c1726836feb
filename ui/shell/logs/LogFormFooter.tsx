import { LogNotice } from './LogNotice';

interface LogFormFooterProps {
  editing: boolean;
  /** The sentence a refused save shows. */
  notice?: string;
  /** The submit button of a new entry: "SAVE NOTE". */
  saveLabel: string;
  onCancel: () => void;
}

/** A log form's last lines: its notice, then SAVE CHANGES and CANCEL while editing, else the save button. */
export function LogFormFooter({ editing, notice, saveLabel, onCancel }: LogFormFooterProps) {
  return (
    <>
      <LogNotice message={notice} tone="error" />
      {editing ? (
        <div className="log-form-actions">
          <button type="submit" className="primary-action">
            SAVE CHANGES
          </button>
          <button type="button" className="outline-action" onClick={onCancel}>
            CANCEL
          </button>
        </div>
      ) : (
        <button type="submit" className="primary-action">
          {saveLabel}
        </button>
      )}
    </>
  );
}

// MINING's form fields: a labelled drop-down and a labelled number box with
// its range and its sentence when what was typed is not usable.
import type { ReactNode } from 'react';
import { fieldRangeText, type LoadField } from './loadFields';

interface SelectFieldProps {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
  /** the options */
  children: ReactNode;
}

export function SelectField({ id, label, value, onChange, children }: SelectFieldProps) {
  return (
    <div className="mining-field">
      <label htmlFor={id}>{label}</label>
      <select id={id} value={value} onChange={(event) => onChange(event.target.value)}>
        {children}
      </select>
    </div>
  );
}

interface NumberFieldProps {
  id: string;
  field: LoadField;
  label: string;
  value: string;
  onChange: (text: string) => void;
  problem: string | undefined;
  hint?: string;
}

// A text field, not type="number": the engine would turn "abc" or "1e400" into
// an empty value without a word, and the sentence must name what was typed wrong.
export function NumberField({ id, field, label, value, onChange, problem, hint }: NumberFieldProps) {
  return (
    <div className="mining-field">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        spellCheck={false}
        value={value}
        aria-invalid={problem ? true : undefined}
        aria-describedby={`${id}-note`}
        onChange={(event) => onChange(event.target.value)}
      />
      <p id={`${id}-note`} className="mining-field-range">
        {fieldRangeText(field)}
      </p>
      {hint && !problem ? <p className="mining-field-hint">{hint}</p> : null}
      {problem ? (
        <p className="mining-problem" role="alert">
          {problem}
        </p>
      ) : null}
    </div>
  );
}

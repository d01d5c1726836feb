import { Route } from 'lucide-react';
import type { FormEvent, ReactNode } from 'react';

interface RouteFormProps {
  className: string;
  avoidLowSecurity: boolean;
  onAvoidChange: (avoid: boolean) => void;
  /** the submit button's words: "CALCULATE ROUTE", "SHOW ROUTE" */
  submitLabel: string;
  onSubmit: () => void;
  /** heading and system fields, above the avoid checkbox */
  children: ReactNode;
  /** a note under the submit button */
  footer?: ReactNode;
}

/**
 * The route form ROUTES and MAP share: their own heading and fields, then the
 * avoid checkbox and the submit button. Typing changes nothing until submit.
 */
export function RouteForm({ className, avoidLowSecurity, onAvoidChange, submitLabel, onSubmit, children, footer }: RouteFormProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form className={className} onSubmit={submit}>
      {children}
      <label className="check-row">
        <input type="checkbox" checked={avoidLowSecurity} onChange={(event) => onAvoidChange(event.target.checked)} />
        AVOID LOW-SEC AND NULL-SEC WHERE POSSIBLE
      </label>
      <button type="submit" className="primary-action">
        <Route size={14} aria-hidden="true" />
        {submitLabel}
      </button>
      {footer}
    </form>
  );
}

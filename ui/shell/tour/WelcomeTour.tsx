import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Check, X } from 'lucide-react';
import { completeOnboarding, isOnboardingDue, ONBOARDING_OPEN_EVENT } from './onboarding';
import { WELCOME_TOUR_STEPS } from './welcomeTourSteps';
import './welcomeTour.css';

const TABBABLE = 'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), [tabindex="0"]';

/** Tab and Shift+Tab cycle through the dialog's own controls. */
function keepTabInside(event: KeyboardEvent<HTMLElement>, dialog: HTMLElement): void {
  const controls = Array.from(dialog.querySelectorAll<HTMLElement>(TABBABLE));
  if (controls.length === 0) {
    event.preventDefault();
    return;
  }
  const first = controls[0];
  const last = controls[controls.length - 1];
  const current = document.activeElement;
  const inside = current instanceof HTMLElement && controls.includes(current);
  if (event.shiftKey && (current === first || !inside)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (current === last || !inside)) {
    event.preventDefault();
    first.focus();
  }
}

export function WelcomeTour() {
  const [open, setOpen] = useState(isOnboardingDue);
  const [stepIndex, setStepIndex] = useState(0);
  const dialogRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const reopen = () => {
      setStepIndex(0);
      setOpen(true);
    };
    window.addEventListener(ONBOARDING_OPEN_EVENT, reopen);
    return () => window.removeEventListener(ONBOARDING_OPEN_EVENT, reopen);
  }, []);

  // A real modal: keyboard users land inside it, everything behind it is inert while it is open,
  // and focus returns to the control that opened it.
  useEffect(() => {
    if (!open) return undefined;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const backdrop = dialogRef.current?.parentElement;
    const behind = backdrop?.parentElement
      ? Array.from(backdrop.parentElement.children).filter(
          (element): element is HTMLElement => element !== backdrop && element instanceof HTMLElement && !element.inert,
        )
      : [];
    behind.forEach((element) => {
      element.inert = true;
    });
    dialogRef.current?.focus();
    return () => {
      behind.forEach((element) => {
        element.inert = false;
      });
      if (opener && opener !== document.body && opener.isConnected) opener.focus();
    };
  }, [open]);

  if (!open) return null;

  const count = WELCOME_TOUR_STEPS.length;
  const step = WELCOME_TOUR_STEPS[stepIndex];
  const last = stepIndex === count - 1;
  const Icon = step.icon;
  const finish = () => {
    completeOnboarding();
    setOpen(false);
  };

  return (
    <div className="welcome-tour-backdrop">
      <div
        ref={dialogRef}
        className="welcome-tour"
        role="dialog"
        aria-modal="true"
        aria-labelledby="welcome-tour-title"
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key === 'Escape') finish();
          if (event.key === 'Tab' && dialogRef.current) keepTabInside(event, dialogRef.current);
        }}
      >
        <button type="button" className="welcome-tour-close" aria-label="Close introduction" onClick={finish}>
          <X size={16} strokeWidth={1.8} aria-hidden="true" />
        </button>
        <div className="welcome-tour-progress" aria-hidden="true">
          {WELCOME_TOUR_STEPS.map((entry, index) => (
            <span key={entry.eyebrow} className={index <= stepIndex ? 'welcome-tour-segment lit' : 'welcome-tour-segment'} />
          ))}
        </div>
        <div className="welcome-tour-icon" aria-hidden="true">
          <Icon size={26} strokeWidth={1.5} />
        </div>
        <p className="eyebrow">{step.eyebrow}</p>
        <h2 id="welcome-tour-title">{step.title}</h2>
        <p className="welcome-tour-body">{step.body}</p>
        <p className="welcome-tour-note">
          <Check size={14} strokeWidth={2} aria-hidden="true" />
          <span>{step.note}</span>
        </p>
        <div className="welcome-tour-actions">
          <button
            type="button"
            className="outline-action"
            disabled={stepIndex === 0}
            onClick={() => setStepIndex((index) => Math.max(0, index - 1))}
          >
            BACK
          </button>
          <span className="welcome-tour-count">
            {stepIndex + 1} / {count}
          </span>
          {last ? (
            <button type="button" className="primary-action" onClick={finish}>
              ENTER ORVELLA
            </button>
          ) : (
            <button type="button" className="primary-action" onClick={() => setStepIndex((index) => index + 1)}>
              NEXT
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

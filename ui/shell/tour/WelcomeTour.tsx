import { useEffect, useRef, useState } from 'react';
import { Check, X } from 'lucide-react';
import { completeOnboarding, isOnboardingDue, ONBOARDING_OPEN_EVENT } from './onboarding';
import { WELCOME_TOUR_STEPS } from './welcomeTourSteps';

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

  // Keyboard users land inside the introduction rather than behind it.
  useEffect(() => {
    if (open) dialogRef.current?.focus();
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

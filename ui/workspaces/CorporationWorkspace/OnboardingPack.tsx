import { useState } from 'react';
import { onboardingText, type CorpHub } from './corpHub';
import { HUB_NOT_SAVED } from './useCorpHub';

type Field = 'welcome' | 'staging' | 'voice';

const FIELDS: { field: Field; label: string; placeholder: string }[] = [
  { field: 'welcome', label: 'WELCOME', placeholder: 'What this group does and how to start' },
  { field: 'staging', label: 'STAGING', placeholder: 'Where new members should stage' },
  { field: 'voice', label: 'VOICE / CONTACT', placeholder: 'Discord, voice, or contact instructions' },
];

interface OnboardingPackProps {
  hub: CorpHub;
  save: (change: (hub: CorpHub) => CorpHub) => boolean;
}

/** Saved on every keystroke, untrimmed. A refused write keeps the typed text in the field and says so. */
export function OnboardingPack({ hub, save }: OnboardingPackProps) {
  const [drafts, setDrafts] = useState<Partial<Record<Field, string>>>({});
  const change = (field: Field, value: string) => {
    const saved = save((current) => ({ ...current, onboarding: { ...current.onboarding, [field]: value } }));
    // Only unsaved text is held apart from the record.
    setDrafts((current) => {
      const next = { ...current };
      if (saved) delete next[field];
      else next[field] = value;
      return next;
    });
  };
  const failed = Object.keys(drafts).length > 0;
  return (
    <section className="panel corp-onboarding" aria-labelledby="corp-onboarding-heading">
      <p className="eyebrow">ONBOARDING PACK / LOCAL</p>
      <h2 id="corp-onboarding-heading">Give a new corpmate a useful first night</h2>
      <div className="corp-onboarding-fields">
        {FIELDS.map(({ field, label, placeholder }) => (
          <label key={field} className="corp-field">
            <span>{label}</span>
            <textarea
              rows={3}
              placeholder={placeholder}
              value={drafts[field] ?? onboardingText(hub, field)}
              onChange={(event) => change(field, event.target.value)}
            />
          </label>
        ))}
      </div>
      {failed ? (
        <p className="corp-notice error" role="alert">
          {HUB_NOT_SAVED}
        </p>
      ) : null}
      <p className="corp-footnote">
        Stored only on this device. Cloud sharing, Discord integration, and corp-wide publishing are deliberately deferred
        until an opt-in service exists.
      </p>
    </section>
  );
}

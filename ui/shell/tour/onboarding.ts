export const ONBOARDING_VERSION = 1;
export const ONBOARDING_STORAGE_KEY = 'orvella-onboarding-version';
export const ONBOARDING_OPEN_EVENT = 'orvella:onboarding-open';

function storedVersion(): number {
  try {
    const text = localStorage.getItem(ONBOARDING_STORAGE_KEY);
    const version = text === null ? 0 : Number.parseInt(text, 10);
    return Number.isFinite(version) ? version : 0;
  } catch {
    return 0;
  }
}

export function isOnboardingDue(): boolean {
  return storedVersion() < ONBOARDING_VERSION;
}

export function completeOnboarding(): void {
  try {
    localStorage.setItem(ONBOARDING_STORAGE_KEY, String(ONBOARDING_VERSION));
  } catch {
    /* the tour simply shows again next start */
  }
}

/** Reopens the tour at its first step, whatever version was completed. */
export function openOnboarding(): void {
  window.dispatchEvent(new Event(ONBOARDING_OPEN_EVENT));
}

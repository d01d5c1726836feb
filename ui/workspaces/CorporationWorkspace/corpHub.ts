// The device's local corp hub: operations, fit packages, projects, hauling
// requests and the onboarding pack, one JSON record written whole on every
// change. What this build does not know (other fields, entries it cannot show)
// is written back as read; a stored value it must replace is first copied
// under a backup key, so damage or a newer build's data is never lost silently.
import { isPlainObject, readStoredText, writeStoredText } from '../../core/storage/storage';

export const CORP_HUB_KEY = 'orvella.corp-hub.v1';
export const CORP_HUB_BACKUP_PREFIX = 'orvella.corp-hub.v1.backup.';

export const HUB_LISTS = ['operations', 'doctrines', 'projects', 'logistics'] as const;
export type HubListName = (typeof HUB_LISTS)[number];

export interface Onboarding {
  welcome: unknown;
  staging: unknown;
  voice: unknown;
  [field: string]: unknown;
}

export interface CorpHub {
  /** Entries newest first, kept exactly as stored (the view skips those it cannot show). */
  operations: unknown[];
  doctrines: unknown[];
  projects: unknown[];
  logistics: unknown[];
  onboarding: Onboarding;
}

export interface StoredCorpHub {
  hub: CorpHub;
  /** The stored record's other fields, written back around the hub. */
  rest: Record<string, unknown>;
  /** The stored text, when the next save replaces something it held (kept under a backup key first). */
  replacedText?: string;
}

const defaultOnboarding = (): Onboarding => ({ welcome: '', staging: '', voice: '' });

export function emptyCorpHub(): CorpHub {
  return { operations: [], doctrines: [], projects: [], logistics: [], onboarding: defaultOnboarding() };
}

export function readCorpHub(): StoredCorpHub {
  const text = readStoredText(CORP_HUB_KEY);
  if (text === undefined) return { hub: emptyCorpHub(), rest: {} };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { hub: emptyCorpHub(), rest: {}, replacedText: text };
  }
  if (!isPlainObject(parsed)) return { hub: emptyCorpHub(), rest: {}, replacedText: text };

  const hub = emptyCorpHub();
  let replaces = false;
  const rest: Record<string, unknown> = { ...parsed };
  for (const name of HUB_LISTS) {
    delete rest[name];
    const value = parsed[name];
    if (Array.isArray(value)) hub[name] = [...value];
    else if (value !== undefined) replaces = true;
  }
  delete rest.onboarding;
  if (isPlainObject(parsed.onboarding)) hub.onboarding = { ...defaultOnboarding(), ...parsed.onboarding };
  else if (parsed.onboarding !== undefined) replaces = true;
  return replaces ? { hub, rest, replacedText: text } : { hub, rest };
}

/** An onboarding field as text; a stored value of another kind shows as empty. */
export function onboardingText(hub: CorpHub, field: 'welcome' | 'staging' | 'voice'): string {
  const value = hub.onboarding[field];
  return typeof value === 'string' ? value : '';
}

/**
 * Writes the whole record and returns what is stored now. Throws when the
 * store refuses a write; the stored record is then unchanged.
 */
export function saveCorpHub(stored: StoredCorpHub, hub: CorpHub, now: () => number = Date.now): StoredCorpHub {
  if (stored.replacedText !== undefined) {
    writeStoredText(`${CORP_HUB_BACKUP_PREFIX}${new Date(now()).toISOString()}`, stored.replacedText);
  }
  writeStoredText(CORP_HUB_KEY, JSON.stringify({ ...stored.rest, ...hub }));
  return { hub, rest: stored.rest };
}

/** The hub with `entry` put at the front of one list. */
export function withNewEntry(hub: CorpHub, list: HubListName, entry: Record<string, unknown>): CorpHub {
  return { ...hub, [list]: [entry, ...hub[list]] };
}

/** The hub with the entry of that ID changed in place; other entries stay as stored. */
export function withChangedEntry(hub: CorpHub, list: HubListName, id: string, change: Record<string, unknown>): CorpHub {
  return {
    ...hub,
    [list]: hub[list].map((entry) => (isPlainObject(entry) && entry.id === id ? { ...entry, ...change } : entry)),
  };
}

/** The first `count` entries a board shows; older ones stay stored. */
export function boardEntries<T>(entries: readonly unknown[], readEntry: (value: unknown) => T | undefined, count = 5): T[] {
  const shown: T[] = [];
  for (const value of entries) {
    if (shown.length === count) break;
    const entry = readEntry(value);
    if (entry !== undefined) shown.push(entry);
  }
  return shown;
}

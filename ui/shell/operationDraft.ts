// The operation draft COMMAND hands to PLAN, and the last drafted activity.
import type { ActivityCode } from '../static/hullActivities';
import { ACTIVITY_CODES } from '../static/hullActivities';
import { isPlainObject, readStoredJson, readStoredText, writeStoredJson, writeStoredText } from '../core/storage/storage';

export const OPERATION_DRAFT_KEY = 'orvella.operation-candidate.v1';
export const DRAFT_ACTIVITY_KEY = 'orvella.operation-draft-activity.v1';

export const TIME_WINDOWS = Object.freeze(['30 MIN', '1 HOUR', '2 HOURS', 'TONIGHT'] as const);
export type TimeWindow = (typeof TIME_WINDOWS)[number];

export interface OperationDraft {
  /** The pilot's character ID as the session keeps it (decimal text). */
  characterId: string;
  activity: ActivityCode;
  shipItemId: number;
  /** Staging system of the ship, or "" when unknown. */
  origin: string;
  /** Canonical destination system name, or "" when none was chosen. */
  destination: string;
  timeWindow: TimeWindow;
  checklist: string[];
  context: string;
}

export const DRAFT_NOT_SAVED = 'The draft could not be saved on this device. Free local storage and try again.';
export const DRAFT_ACTIVITY_NOT_SAVED =
  'The activity could not be remembered on this device. Free local storage and try again.';

export function isActivityCode(value: unknown): value is ActivityCode {
  return typeof value === 'string' && (ACTIVITY_CODES as readonly string[]).includes(value);
}

export function isTimeWindow(value: unknown): value is TimeWindow {
  return typeof value === 'string' && (TIME_WINDOWS as readonly string[]).includes(value);
}

/** The stored draft if it belongs to `characterId` and every field has its expected shape. */
export function loadOperationDraft(characterId: string): OperationDraft | undefined {
  const stored = readStoredJson(OPERATION_DRAFT_KEY);
  if (!isPlainObject(stored)) return undefined;
  const { activity, shipItemId, origin, destination, timeWindow, checklist, context } = stored;
  if (stored.characterId !== characterId) return undefined;
  if (!isActivityCode(activity) || !isTimeWindow(timeWindow)) return undefined;
  if (typeof shipItemId !== 'number' || !Number.isSafeInteger(shipItemId)) return undefined;
  if (typeof origin !== 'string' || typeof destination !== 'string' || typeof context !== 'string') return undefined;
  if (!Array.isArray(checklist) || !checklist.every((line) => typeof line === 'string')) return undefined;
  return { characterId, activity, shipItemId, origin, destination, timeWindow, checklist: [...checklist], context };
}

/** Writes the draft and its activity; a refused write throws an Error carrying a sentence. */
export function saveOperationDraft(draft: OperationDraft): void {
  try {
    writeStoredJson(OPERATION_DRAFT_KEY, {
      characterId: draft.characterId,
      activity: draft.activity,
      shipItemId: draft.shipItemId,
      origin: draft.origin,
      destination: draft.destination,
      timeWindow: draft.timeWindow,
      checklist: [...draft.checklist],
      context: draft.context,
    });
    writeStoredText(DRAFT_ACTIVITY_KEY, draft.activity);
  } catch {
    throw new Error(DRAFT_NOT_SAVED);
  }
}

/** The last drafted activity, or undefined unless the key holds one of the six words. */
export function loadDraftActivity(): ActivityCode | undefined {
  const text = readStoredText(DRAFT_ACTIVITY_KEY);
  return isActivityCode(text) ? text : undefined;
}

export function saveDraftActivity(activity: ActivityCode): void {
  try {
    writeStoredText(DRAFT_ACTIVITY_KEY, activity);
  } catch {
    throw new Error(DRAFT_ACTIVITY_NOT_SAVED);
  }
}

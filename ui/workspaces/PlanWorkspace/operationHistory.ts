// The local history of planned operations, shared by every pilot on this
// device, newest first. Entries keep any fields this version does not know.
import type { ActivityCode } from '../../static/hullActivities';
import { isPlainObject, readStoredJson, writeStoredJson } from '../../core/storage/storage';

export const OPERATION_HISTORY_KEY = 'orvella.operations.v1';
export const OPERATION_HISTORY_LIMIT = 30;

export const OPERATION_NOT_SAVED = 'The operation could not be saved on this device. Free local storage and try again.';
export const RESULT_NOT_SAVED = 'The result could not be saved on this device. Free local storage and try again.';

export interface PlannedOperation {
  id: string;
  createdAt: string;
  activity: ActivityCode;
  characterName: string;
  /** The pilot's character ID as the session keeps it (decimal text). */
  characterId: string;
  shipName: string;
  shipItemId: number;
  destinationName: string | null;
  routeJumps: number | null;
  timeWindow: string;
  preparationContext?: string;
  preparationChecklist?: string[];
  completedAt?: string;
  manualDurationMinutes?: number;
  manualOutcome?: string;
}

/**
 * A stored entry: only `id` and `createdAt` are guaranteed; everything else is
 * as it was written, possibly by another version, and is read through
 * `describeOperation`.
 */
export type StoredOperation = { id: string; createdAt: string } & Record<string, unknown>;

export type ResultFields = Pick<PlannedOperation, 'completedAt' | 'manualDurationMinutes' | 'manualOutcome'>;

/** The history; an unreadable or non-list value is empty, entries without a text `id` and `createdAt` are dropped. */
export function loadOperationHistory(): StoredOperation[] {
  const stored = readStoredJson(OPERATION_HISTORY_KEY);
  if (!Array.isArray(stored)) return [];
  return stored.filter(
    (entry): entry is StoredOperation =>
      isPlainObject(entry) && typeof entry.id === 'string' && typeof entry.createdAt === 'string',
  );
}

function writeHistory(entries: readonly StoredOperation[], failure: string): void {
  try {
    writeStoredJson(OPERATION_HISTORY_KEY, entries);
  } catch {
    throw new Error(failure);
  }
}

/** Prepends the operation, keeps the newest 30 and returns the new list; a refused write throws a sentence. */
export function addOperation(operation: PlannedOperation): StoredOperation[] {
  const next = [withoutAbsentFields(operation), ...loadOperationHistory()].slice(0, OPERATION_HISTORY_LIMIT);
  writeHistory(next, OPERATION_NOT_SAVED);
  return next;
}

/**
 * Merges `fields` into the entry with this `id` (a field given as undefined is
 * removed) and returns the list; a refused write throws a sentence and changes nothing.
 */
export function updateOperation(id: string, fields: Partial<PlannedOperation>): StoredOperation[] {
  const entries = loadOperationHistory();
  const index = entries.findIndex((entry) => entry.id === id);
  if (index < 0) return entries;
  const next = [...entries];
  next[index] = withoutAbsentFields({ ...entries[index], ...fields, id, createdAt: entries[index].createdAt });
  writeHistory(next, RESULT_NOT_SAVED);
  return next;
}

function withoutAbsentFields<T extends object>(record: T): StoredOperation {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record)) if (value !== undefined) out[key] = value;
  return out as StoredOperation;
}

/** Whole minutes above 0 from the typed text, else undefined (blank, 0, negative, 0.4, not a number). */
export function parseDurationMinutes(text: string): number | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  const value = Number(trimmed);
  if (!Number.isFinite(value) || value <= 0) return undefined;
  const minutes = Math.round(value);
  return minutes > 0 && Number.isSafeInteger(minutes) ? minutes : undefined;
}

/** The fields RECORD RESULT writes; absent values are given as undefined so that the merge removes them. */
export function resultFields(durationText: string, note: string, now: Date = new Date()): ResultFields {
  const trimmed = note.trim();
  return {
    completedAt: now.toISOString(),
    manualDurationMinutes: parseDurationMinutes(durationText),
    manualOutcome: trimmed === '' ? undefined : trimmed,
  };
}

/** What the history list shows of an entry; any field of the wrong shape reads as absent. */
export interface OperationSummary {
  id: string;
  createdAt: string;
  activity: string;
  shipName: string;
  destinationName?: string;
  routeJumps?: number;
  timeWindow: string;
  preparationContext?: string;
  preparationChecklist?: string[];
  completedAt?: string;
  manualDurationMinutes?: number;
  manualOutcome?: string;
}

const text = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const wholeNumber = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isSafeInteger(value) && value >= 0 ? value : undefined;

export function describeOperation(entry: StoredOperation): OperationSummary {
  const checklist = entry.preparationChecklist;
  const duration = wholeNumber(entry.manualDurationMinutes);
  const summary: OperationSummary = {
    id: entry.id,
    createdAt: entry.createdAt,
    activity: text(entry.activity) ?? 'OPERATION',
    shipName: text(entry.shipName) ?? 'Unknown ship',
    timeWindow: text(entry.timeWindow) ?? 'time not recorded',
  };
  const optional: Partial<OperationSummary> = {
    destinationName: text(entry.destinationName) || undefined,
    routeJumps: wholeNumber(entry.routeJumps),
    preparationContext: text(entry.preparationContext),
    preparationChecklist: Array.isArray(checklist) ? checklist.filter((line): line is string => typeof line === 'string') : undefined,
    completedAt: text(entry.completedAt),
    manualDurationMinutes: duration !== undefined && duration > 0 ? duration : undefined,
    manualOutcome: text(entry.manualOutcome) || undefined,
  };
  return { ...summary, ...withoutAbsentFields(optional) } as OperationSummary;
}

// Saved feedback reports on this device: a JSON list, newest first, at most 25.
import { copyOwnFields, textField } from '../../core/storage/lenientRecord';
import { isPlainObject, readStoredJson, writeStoredJson } from '../../core/storage/storage';
import type { FeedbackReport } from './feedbackReport';

export const OUTBOX_KEY = 'orvella-beta-feedback-outbox';
export const OUTBOX_LIMIT = 25;

const TEXT_FIELDS = ['id', 'category', 'title', 'details', 'steps', 'expected', 'workspace', 'characterId', 'characterName', 'appVersion', 'createdAt'] as const;

function readReport(value: unknown): FeedbackReport | undefined {
  if (!isPlainObject(value)) return undefined;
  const report = copyOwnFields(value);
  for (const field of TEXT_FIELDS) report[field] = textField(value[field]);
  const points = value.verifiedSkillPoints;
  report.verifiedSkillPoints = typeof points === 'number' && Number.isFinite(points) ? points : 0;
  report.includeCharacterName = value.includeCharacterName === true;
  report.status = typeof value.status === 'string' ? value.status : 'READY TO SEND';
  return report as FeedbackReport;
}

/** The stored reports; absent, unreadable or not a list reads as empty, non-objects are skipped. */
export function readOutbox(): FeedbackReport[] {
  const stored = readStoredJson(OUTBOX_KEY);
  if (!Array.isArray(stored)) return [];
  return stored.map(readReport).filter((report): report is FeedbackReport => report !== undefined);
}

/** The report first, any older one with its ID gone, cut to the limit. */
export function withReport(outbox: readonly FeedbackReport[], report: FeedbackReport): FeedbackReport[] {
  return [report, ...outbox.filter((saved) => saved.id !== report.id)].slice(0, OUTBOX_LIMIT);
}

/** Adds the report to the stored outbox. Throws when the store refuses the write. */
export function addToOutbox(report: FeedbackReport): void {
  writeStoredJson(OUTBOX_KEY, withReport(readOutbox(), report));
}

/** Removes the report with the ID. Throws when the store refuses the write. */
export function deleteFromOutbox(id: string): void {
  writeStoredJson(OUTBOX_KEY, readOutbox().filter((report) => report.id !== id));
}

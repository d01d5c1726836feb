// EXPLORATION without React: a signature from the form or edited through it,
// an import merged ahead of the log, the log's filter and its systems.
import { createLogFilter } from '../../shell/logs/logFilter';
import { importShareBlock } from './shareBlock';
import { DEFAULT_SIGNATURE_SYSTEM, isStale, type SignatureRecord } from './signatureRecord';

const DAY_MS = 24 * 60 * 60 * 1000;

export interface SignatureForm {
  signatureId: string;
  system: string;
  group: string;
  scanStrength: string;
  siteName: string;
  notes: string;
  bookmarked: boolean;
}

export const EMPTY_SIGNATURE_FORM: SignatureForm = {
  signatureId: '',
  system: DEFAULT_SIGNATURE_SYSTEM,
  group: 'UNKNOWN',
  scanStrength: '',
  siteName: '',
  notes: '',
  bookmarked: false,
};

/** In-game IDs are upper case; the field shows and stores them so as the player types. */
export const signatureIdInput = (typed: string): string => typed.toUpperCase();

/** The record to log, or undefined when the signature ID is blank after trimming. */
export function createSignature(form: SignatureForm, id: string, loggedAt: Date): SignatureRecord | undefined {
  if (form.signatureId.trim() === '') return undefined;
  return { id, ...formFields(form), loggedAt: loggedAt.toISOString() };
}

/** The form filled with a logged signature, to edit it. */
export function signatureForm(record: SignatureRecord): SignatureForm {
  const { signatureId, system, group, siteName, scanStrength, notes, bookmarked } = record;
  return { signatureId, system, group, siteName, scanStrength, notes, bookmarked };
}

/**
 * The signature with the form's values, or undefined when the ID is blank. It
 * keeps its place, ID, logged time and any other fields: fixing a typo says
 * nothing about whether the site is still there.
 */
export function editSignature(record: SignatureRecord, form: SignatureForm): SignatureRecord | undefined {
  if (form.signatureId.trim() === '') return undefined;
  return { ...record, ...formFields(form) };
}

function formFields(form: SignatureForm) {
  const { signatureId, system, group, siteName, scanStrength, notes, bookmarked } = form;
  return { signatureId, system, group, siteName, scanStrength, notes, bookmarked };
}

/** The log with a pasted block's entries ahead of it in block order, or undefined when the block is not valid. */
export function mergeImport(
  text: string,
  log: readonly SignatureRecord[],
  newId?: () => string,
  now?: Date,
): { log: SignatureRecord[]; imported: number } | undefined {
  const imported = importShareBlock(text, newId, now);
  if (!imported) return undefined;
  return { log: [...imported, ...log], imported: imported.length };
}

/** System names as players type them: "hek", "Hek " and "Hek" are one system. */
export const systemKey = (system: string): string => system.trim().toLocaleLowerCase();

export interface LoggedSystem {
  /** The spelling of its first entry in the log. */
  name: string;
  key: string;
  count: number;
}

/** Every system the log names, by name, with how many signatures each holds. */
export function loggedSystems(log: readonly SignatureRecord[]): LoggedSystem[] {
  // Counted by spelling first: a long log names few systems, each many times.
  const spellings = new Map<string, number>();
  for (const record of log) spellings.set(record.system, (spellings.get(record.system) ?? 0) + 1);
  const systems = new Map<string, LoggedSystem>();
  for (const [spelling, count] of spellings) {
    const key = systemKey(spelling);
    const known = systems.get(key);
    if (known) known.count += count;
    else systems.set(key, { name: spelling.trim() || '(no system)', key, count });
  }
  return [...systems.values()].sort((a, b) => a.name.localeCompare(b.name));
}

export const ALL_GROUPS = 'ALL GROUPS';
export const ALL_SYSTEMS = 'ALL SYSTEMS';
export const STALE_ONLY = 'STALE ONLY';

export interface SignatureFilter {
  text: string;
  /** A group, ALL_GROUPS, or STALE_ONLY for signatures older than three days. */
  group: string;
  /** A system key, or ALL_SYSTEMS. */
  system: string;
}

const bySignatureText = createLogFilter<SignatureRecord>(
  (record) => `${record.signatureId}\n${record.siteName}\n${record.system}\n${record.group}\n${record.scanStrength}\n${record.notes}`,
);

/** Signatures of the chosen group and system whose ID, site, system, group, strength or notes hold the text (any case). */
export function filterSignatures(log: readonly SignatureRecord[], filter: SignatureFilter, now: number): readonly SignatureRecord[] {
  const { group, system } = filter;
  const anyGroup = group === ALL_GROUPS;
  const anySystem = system === ALL_SYSTEMS;
  return bySignatureText(log, filter.text, anyGroup && anySystem ? undefined : (record) =>
    (anyGroup || (group === STALE_ONLY ? isStale(record, now) : record.group === group)) &&
    (anySystem || systemKey(record.system) === system));
}

/** How long ago a signature was logged or last seen in a scan, in whole days ("4 DAYS AGO"). */
export function loggedAgo(record: SignatureRecord, now: number): string {
  const days = Math.floor((now - Date.parse(record.loggedAt)) / DAY_MS);
  return days === 1 ? '1 DAY AGO' : `${days.toLocaleString()} DAYS AGO`;
}

/** How many signatures of the log are stale. */
export function staleCount(log: readonly SignatureRecord[], now: number): number {
  let count = 0;
  for (const record of log) if (isStale(record, now)) count += 1;
  return count;
}

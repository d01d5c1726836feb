// A probe scan taken into the log: signatures new to the system go ahead of
// the log in scanner order, ones already logged in that system are updated in
// place; the sentence says what happened to every line.
import { systemKey } from './explorationRules';
import type { ProbeScan, ProbeScanRow, SkipReason } from './probeScan';
import type { SignatureRecord } from './signatureRecord';

export interface ProbeScanMerge {
  log: SignatureRecord[];
  added: number;
  updated: number;
}

/**
 * The log with the scan's rows in `system`. An update takes what the scan
 * knows (a resolved type, a name, a strength) and keeps what it does not (an
 * unscanned row never blanks a known site), the notes and the bookmark; both
 * count the signature as seen now.
 */
export function mergeProbeScan(
  log: readonly SignatureRecord[],
  rows: readonly ProbeScanRow[],
  system: string,
  now: Date,
  newId: () => string = () => crypto.randomUUID(),
): ProbeScanMerge {
  const seenAt = now.toISOString();
  const inSystem = new Map<string, number>();
  const key = systemKey(system);
  log.forEach((record, index) => {
    if (systemKey(record.system) === key) inSystem.set(record.signatureId.trim().toUpperCase(), index);
  });
  const next = log.slice();
  const added: SignatureRecord[] = [];
  for (const row of rows) {
    const strength = row.strength === undefined ? undefined : `${row.strength.toFixed(1)}%`;
    const at = inSystem.get(row.signatureId);
    if (at === undefined) {
      added.push({
        id: newId(),
        signatureId: row.signatureId,
        system: system.trim(),
        group: row.group,
        siteName: row.name,
        scanStrength: strength ?? '',
        notes: '',
        bookmarked: false,
        loggedAt: seenAt,
      });
      continue;
    }
    const known = next[at];
    next[at] = {
      ...known,
      group: row.group !== 'UNKNOWN' ? row.group : known.group,
      siteName: row.name !== '' ? row.name : known.siteName,
      scanStrength: strength ?? known.scanStrength,
      loggedAt: seenAt,
    };
  }
  return { log: [...added, ...next], added: added.length, updated: rows.length - added.length };
}

const counted = (count: number, one: string, many: string) => `${count.toLocaleString()} ${count === 1 ? one : many}`;

const REASONS: [SkipReason, string, string][] = [
  ['anomaly', 'cosmic anomaly', 'cosmic anomalies'],
  ['notSignature', 'not a cosmic signature', 'not cosmic signatures'],
  ['repeated', 'repeated in the paste', 'repeated in the paste'],
  ['notScannerLine', 'not a probe-scanner line', 'not probe-scanner lines'],
];

function skippedPart(skipped: ProbeScan['skipped']): string | undefined {
  const total = Object.values(skipped).reduce((sum, count) => sum + count, 0);
  if (total === 0) return undefined;
  const why = REASONS.filter(([reason]) => skipped[reason] > 0).map(([reason, one, many]) => counted(skipped[reason], one, many));
  return `${counted(total, 'line', 'lines')} skipped (${why.join(', ')})`;
}

/** "Hek: 4 signatures added, 1 updated, 2 lines skipped (2 cosmic anomalies)." */
export function probeScanMessage(system: string, merge: ProbeScanMerge, skipped: ProbeScan['skipped']): string {
  const parts = [`${counted(merge.added, 'signature', 'signatures')} added`, `${merge.updated.toLocaleString()} updated`];
  const skip = skippedPart(skipped);
  if (skip) parts.push(skip);
  return `${system.trim()}: ${parts.join(', ')}.`;
}

/** Said when a scanner paste holds lines but no cosmic signature to take. */
export function nothingToImportMessage(skipped: ProbeScan['skipped']): string {
  return `No cosmic signatures to import: ${skippedPart(skipped) ?? 'the paste is empty'}.`;
}

export const NO_SYSTEM_FOR_SCAN =
  'Type the system these signatures are in into the form’s SYSTEM field first: probe-scanner signatures are logged there.';

export const NOT_A_PASTE_WE_READ = 'That is not a valid ORVELLA signature share block or probe-scanner copy.';

// What the paste area takes: another player's share block, or the game's own
// probe-scanner copy, logged in the system the form names.
import { mergeImport } from './explorationRules';
import { looksLikeShareBlock, parseProbeScan } from './probeScan';
import { mergeProbeScan, NO_SYSTEM_FOR_SCAN, NOT_A_PASTE_WE_READ, nothingToImportMessage, probeScanMessage } from './probeScanImport';
import { importedMessage, INVALID_SHARE_BLOCK } from './shareBlock';
import type { SignatureRecord } from './signatureRecord';

export type PasteOutcome = { log: SignatureRecord[]; message: string } | { refused: string };

/** The log after importing the pasted text, with the sentence to show; or the sentence why nothing changed. */
export function importPaste(
  text: string,
  log: readonly SignatureRecord[],
  system: string,
  now: Date,
  newId: () => string = () => crypto.randomUUID(),
): PasteOutcome {
  if (looksLikeShareBlock(text)) {
    const merged = mergeImport(text, log, newId, now);
    return merged ? { log: merged.log, message: importedMessage(merged.imported) } : { refused: INVALID_SHARE_BLOCK };
  }
  const scan = parseProbeScan(text);
  if (scan.rows.length === 0) {
    const scannerLines = scan.skipped.anomaly + scan.skipped.notSignature + scan.skipped.repeated;
    return { refused: scannerLines > 0 ? nothingToImportMessage(scan.skipped) : NOT_A_PASTE_WE_READ };
  }
  if (system.trim() === '') return { refused: NO_SYSTEM_FOR_SCAN };
  const merged = mergeProbeScan(log, scan.rows, system, now, newId);
  return { log: merged.log, message: probeScanMessage(system, merged, scan.skipped) };
}

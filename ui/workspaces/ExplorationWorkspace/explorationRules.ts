// EXPLORATION without React: a signature from the form, and an import merged ahead of the log.
import { importShareBlock } from './shareBlock';
import { DEFAULT_SIGNATURE_SYSTEM, type SignatureRecord } from './signatureRecord';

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
export function createSignature(form: SignatureForm, id: string): SignatureRecord | undefined {
  if (form.signatureId.trim() === '') return undefined;
  return {
    id,
    signatureId: form.signatureId,
    system: form.system,
    group: form.group,
    siteName: form.siteName,
    scanStrength: form.scanStrength,
    notes: form.notes,
    bookmarked: form.bookmarked,
  };
}

/** The log with a pasted block's entries ahead of it in block order, or undefined when the block is not valid. */
export function mergeImport(
  text: string,
  log: readonly SignatureRecord[],
  newId?: () => string,
): { log: SignatureRecord[]; imported: number } | undefined {
  const imported = importShareBlock(text, newId);
  if (!imported) return undefined;
  return { log: [...imported, ...log], imported: imported.length };
}

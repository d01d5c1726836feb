// The signature share block players paste to each other: export of the whole
// log and the lenient import of someone else's block.
import { isPlainObject } from '../../core/storage/storage';
import { isSignatureGroup, readSignatureRecord, type SignatureRecord } from './signatureRecord';

export const SHARE_BLOCK_FORMAT = 'orvella-signatures-v1';
export const INVALID_SHARE_BLOCK = 'That is not a valid ORVELLA signature share block.';

export interface SignatureShareBlock {
  format: typeof SHARE_BLOCK_FORMAT;
  exportedAt: string;
  signatures: SignatureRecord[];
}

/** The log as block text, indented by two spaces, newest first as kept. */
export function buildShareBlock(signatures: readonly SignatureRecord[], exportedAt: Date): string {
  const block = { format: SHARE_BLOCK_FORMAT, exportedAt: exportedAt.toISOString(), signatures };
  return JSON.stringify(block, null, 2);
}

/**
 * The kept entries of a pasted block in block order, each with a new ID, or
 * undefined when the text is not a block or keeps nothing. An entry is kept
 * when it is an object with a non-blank text `signatureId`, a text `system`
 * and one of the six groups.
 */
export function importShareBlock(
  text: string,
  newId: () => string = () => crypto.randomUUID(),
  readAt: Date = new Date(),
): SignatureRecord[] | undefined {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return undefined;
  }
  if (!isPlainObject(parsed) || parsed.format !== SHARE_BLOCK_FORMAT || !Array.isArray(parsed.signatures)) return undefined;
  const kept: SignatureRecord[] = [];
  for (const entry of parsed.signatures) {
    if (!isPlainObject(entry) || typeof entry.system !== 'string' || !isSignatureGroup(entry.group)) continue;
    if (typeof entry.signatureId !== 'string') continue;
    const record = readSignatureRecord(entry, newId(), readAt);
    if (record) kept.push(record);
  }
  return kept.length > 0 ? kept : undefined;
}

// Counts in the user's locale grouping.
export function copiedMessage(count: number): string {
  return count === 1 ? '1 signature copied for sharing.' : `${count.toLocaleString()} signatures copied for sharing.`;
}

export function importedMessage(count: number): string {
  return count === 1
    ? '1 shared signature imported as MANUAL data.'
    : `${count.toLocaleString()} shared signatures imported as MANUAL data.`;
}

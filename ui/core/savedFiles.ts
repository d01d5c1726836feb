// Files the player saves out of ORVELLA (a CSV of the inventory): the host
// asks where in the desktop's own save dialog and writes the file; the page
// never names a path.
import { saveFileAs, type SaveFileAnswer } from './host/commands';

export type { SaveFileAnswer };

/** Resolves {saved: false} when the player closed the dialog; rejects with a sentence when the file could not be written. */
export function saveTextFile(suggestedName: string, contents: string): Promise<SaveFileAnswer> {
  return saveFileAs(suggestedName, contents);
}

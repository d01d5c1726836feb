import { useRef, useState } from 'react';
import { readCorpHub, saveCorpHub, type CorpHub, type StoredCorpHub } from './corpHub';

export const HUB_NOT_SAVED =
  'ORVELLA could not save the corp hub: local storage on this device is full or unavailable. Nothing was saved; your text is still in the form.';

/**
 * The device's corp hub, read once when the workspace opens. `save` writes the
 * whole record made from the current one and reports whether the store took
 * it: on a refusal the shown record stays as it is stored.
 */
export function useCorpHub(): { hub: CorpHub; save: (change: (hub: CorpHub) => CorpHub) => boolean } {
  const [stored, setStored] = useState<StoredCorpHub>(readCorpHub);
  // Changes made between two renders build on each other.
  const latest = useRef(stored);
  latest.current = stored;
  const save = (change: (hub: CorpHub) => CorpHub) => {
    try {
      const next = saveCorpHub(latest.current, change(latest.current.hub));
      latest.current = next;
      setStored(next);
      return true;
    } catch {
      return false;
    }
  };
  return { hub: stored.hub, save };
}

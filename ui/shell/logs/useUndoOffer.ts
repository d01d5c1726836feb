import { useCallback, useEffect, useState } from 'react';

/** How long a deletion can be taken back. */
export const UNDO_MS = 10_000;

export interface UndoOffer {
  /** "Signature ABC-123 deleted." */
  message: string;
  undo: () => void;
  /** Tells offers apart, so a new one restarts the time. */
  serial: number;
}

/**
 * The last deletion's UNDO, offered for ten seconds. A new deletion replaces
 * the offer (the earlier one stays deleted); taking it withdraws it.
 */
export function useUndoOffer() {
  const [offer, setOffer] = useState<UndoOffer>();

  useEffect(() => {
    if (!offer) return undefined;
    const timer = setTimeout(() => setOffer((shown) => (shown === offer ? undefined : shown)), UNDO_MS);
    return () => clearTimeout(timer);
  }, [offer]);

  const offerUndo = useCallback((message: string, undo: () => void) => {
    setOffer((shown) => ({ message, undo, serial: (shown?.serial ?? 0) + 1 }));
  }, []);

  const withdraw = useCallback(() => setOffer(undefined), []);

  return { offer, offerUndo, withdraw };
}

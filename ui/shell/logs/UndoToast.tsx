import { useEffect, useRef } from 'react';
import type { UndoOffer } from './useUndoOffer';

interface UndoToastProps {
  offer?: UndoOffer;
  onUndo: (offer: UndoOffer) => void;
}

/**
 * The line that says what was deleted, with UNDO, at the foot of the window.
 * UNDO takes the keyboard focus when it appears: the deleted row's own button
 * is gone, and Enter then puts the row back.
 */
export function UndoToast({ offer, onUndo }: UndoToastProps) {
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (offer) button.current?.focus();
  }, [offer]);
  if (!offer) return null;
  return (
    <div className="log-undo" role="status">
      <span>{offer.message}</span>
      <button ref={button} type="button" className="outline-action" onClick={() => onUndo(offer)}>
        UNDO
      </button>
    </div>
  );
}

import { useState } from 'react';
import { clippedText, isLongText } from './longText';

/**
 * Text of any length as a row shows it: a long text shows its first lines
 * with MORE, and MORE shows it all. Only the first part of a long text is put
 * in the page until then, so a megabyte pasted into a note costs the list nothing.
 */
export function ExpandableText({ text }: { text: string }) {
  const [open, setOpen] = useState(false);
  const long = isLongText(text);
  return (
    <>
      <p className={long && !open ? 'log-body clamped' : 'log-body'}>{long && !open ? clippedText(text) : text}</p>
      {long ? (
        <button type="button" className="log-more" aria-expanded={open} onClick={() => setOpen(!open)}>
          {open ? 'LESS' : 'MORE'}
        </button>
      ) : null}
    </>
  );
}

import { LogNotice } from '../../shell/logs/LogNotice';
import { looksLikeShareBlock } from './probeScan';

export interface Notice {
  text: string;
  tone: 'info' | 'error';
}

interface ShareCardProps {
  paste: string;
  /** The form's system, where probe-scanner rows are logged. */
  system: string;
  notice?: Notice;
  onPaste: (text: string) => void;
  onCopy: () => void;
  onImport: () => void;
}

/** Copying the log as a share block, and the paste area that takes a share block or the probe scanner's copy. */
export function ShareCard({ paste, system, notice, onPaste, onCopy, onImport }: ShareCardProps) {
  const blank = paste.trim() === '';
  const scan = !blank && !looksLikeShareBlock(paste);
  return (
    <section className="logbook-card" aria-labelledby="share-heading">
      <p className="eyebrow">SHARE / MANUAL DATA</p>
      <h2 id="share-heading">Exchange signature logs</h2>
      <p>
        Copy your current log to chat, or paste a block another ORVELLA player sent you. Imported records remain clearly
        manual—not live CCP intelligence.
      </p>
      <div className="log-actions">
        <button type="button" className="outline-action" onClick={onCopy}>
          COPY SHARE BLOCK
        </button>
      </div>
      <textarea
        className="share-paste"
        aria-label="SHARE BLOCK"
        placeholder="Paste a ORVELLA signature share block here, or the probe scanner’s rows (select them in the game, Ctrl+C)"
        value={paste}
        onChange={(event) => onPaste(event.target.value)}
      />
      <p className="log-hint">
        {system.trim() === ''
          ? 'Probe-scanner rows are logged in the form’s SYSTEM: type it first.'
          : `Probe-scanner rows are logged in ${system.trim()}, the form’s SYSTEM.`}
      </p>
      <div className="log-actions">
        <button type="button" className="outline-action" disabled={blank} onClick={onImport}>
          {scan ? 'IMPORT PROBE SCAN' : 'IMPORT SHARED LOG'}
        </button>
      </div>
      <LogNotice message={notice?.text} tone={notice?.tone} />
    </section>
  );
}

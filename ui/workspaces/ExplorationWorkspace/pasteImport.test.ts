import { describe, expect, it } from 'vitest';
import { importPaste } from './pasteImport';
import { SHARE_BLOCK_FORMAT } from './shareBlock';
import type { SignatureRecord } from './signatureRecord';

const NOW = new Date('2026-12-15T12:00:00.000Z');
const EARLIER = '2026-12-10T08:00:00.000Z';
const row = (...columns: string[]) => columns.join('\t');
const logged = (id: string, system: string, fields: Partial<SignatureRecord> = {}): SignatureRecord => ({
  id: `mine-${id}`, signatureId: id, system, group: 'UNKNOWN', siteName: '', scanStrength: '', notes: 'mine', bookmarked: true, loggedAt: EARLIER, ...fields,
});
function counter() {
  let next = 0;
  return () => `new-${(next += 1)}`;
}

describe('importing the probe scanner’s copy', () => {
  const log = [logged('ABC-123', 'Hek', { group: 'DATA', siteName: 'Known Site', scanStrength: '100.0%' }), logged('DEF-456', 'Hek'), logged('GHI-789', 'Amarr')];
  const scan = [
    row('ABC-123', 'Cosmic Signature', '', '', '0.0%', '4.32 AU'),
    row('DEF-456', 'Cosmic Signature', 'Relic Site', 'Crumbling Antikythera Site', '100.0%', '2 AU'),
    row('GHI-789', 'Cosmic Signature', 'Gas Site', 'Barren Perimeter Reservoir', '55,5%', '1,2 AU'),
    row('JKL-012', 'Cosmic Anomaly', 'Combat Site', 'Guristas Hideaway', '100.0%', '3 AU'),
    'Some words from the chat window',
  ].join('\n');

  it('adds signatures new to the form’s system ahead of the log, updates the ones it holds in place, and says so', () => {
    const outcome = importPaste(scan, log, ' hek ', NOW, counter());
    expect(outcome).toEqual({
      message: 'hek: 1 signature added, 2 updated, 2 lines skipped (1 cosmic anomaly, 1 not a probe-scanner line).',
      log: [
        // GHI-789 is logged in Amarr, not Hek: a new signature here.
        { id: 'new-1', signatureId: 'GHI-789', system: 'hek', group: 'GAS', siteName: 'Barren Perimeter Reservoir', scanStrength: '55.5%', notes: '', bookmarked: false, loggedAt: NOW.toISOString() },
        // An unscanned row never blanks what is known; both count as seen now.
        { ...log[0], scanStrength: '0.0%', loggedAt: NOW.toISOString() },
        { ...log[1], group: 'RELIC', siteName: 'Crumbling Antikythera Site', scanStrength: '100.0%', loggedAt: NOW.toISOString() },
        log[2],
      ],
    });
  });

  it.each([
    ['a blank system', scan, '  ', 'Type the system these signatures are in into the form’s SYSTEM field first: probe-scanner signatures are logged there.'],
    ['only anomalies and ships', [row('JKL-012', 'Cosmic Anomaly'), row('SHP-001', 'Frigate', 'Heron')].join('\n'), 'Hek',
      'No cosmic signatures to import: 2 lines skipped (1 cosmic anomaly, 1 not a cosmic signature).'],
    ['text that is neither', 'hello\nworld', 'Hek', 'That is not a valid ORVELLA signature share block or probe-scanner copy.'],
    ['a broken share block', `{"format":"${SHARE_BLOCK_FORMAT}",`, 'Hek', 'That is not a valid ORVELLA signature share block.'],
  ])('refuses %s and changes nothing', (_case, text, system, sentence) => {
    expect(importPaste(text, log, system, NOW)).toEqual({ refused: sentence });
  });

  it('still takes a share block, with the sender’s logged time', () => {
    const text = JSON.stringify({ format: SHARE_BLOCK_FORMAT, signatures: [{ signatureId: 'ZZZ-999', system: 'Rens', group: 'GAS', loggedAt: EARLIER }] });
    const outcome = importPaste(text, log, 'Hek', NOW, counter());
    expect(outcome).toMatchObject({ message: '1 shared signature imported as MANUAL data.' });
    expect('log' in outcome && outcome.log[0]).toMatchObject({ id: 'new-1', signatureId: 'ZZZ-999', system: 'Rens', loggedAt: EARLIER });
  });
});

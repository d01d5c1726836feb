#!/usr/bin/env node
// Manual logs benchmark: importing a 10,000-entry signature share block
// (parse, check, normalise, and the JSON text that saving writes), timed over
// several runs; and how many characters 1,000 signatures, notes and feedback
// reports take in the web view's store, with how many fit in its 5 MiB.
// The UI modules are bundled by the UI's own Vite and run under Node.
//
//   node bench/local-logs/run.mjs [--entries N] [--runs R]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { numberOption, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const entries = numberOption('--entries', 10000);
const runs = numberOption('--runs', 41);
// WebKit allows 5 MiB of UTF-16 text (keys and values) per origin.
const STORE_CHARACTERS = 5 * 1024 * 1024;

await withUiBundle(join(here, 'entry.ts'), async (logs) => {

  // Believable records: the lengths players type, not empty ones.
  const groups = ['UNKNOWN', 'COMBAT', 'WORMHOLE', 'GAS', 'DATA', 'RELIC'];
  const signature = (index) =>
    logs.createSignature({
      ...logs.EMPTY_SIGNATURE_FORM,
      signatureId: `${String.fromCharCode(65 + (index % 26))}QX-${String(index % 1000).padStart(3, '0')}`,
      system: ['Brapelille', 'Hek', 'Uedama', 'J123456'][index % 4],
      group: groups[index % groups.length],
      scanStrength: `${(index * 7) % 100}%`,
      siteName: index % 3 === 0 ? '' : 'Central Guristas Survey Site',
      notes: index % 2 === 0 ? 'Two cans, hackable in a Heron.' : '',
      bookmarked: index % 2 === 1,
    }, crypto.randomUUID(), new Date());
  const note = (index) =>
    logs.createNote({
      category: 'SYSTEM',
      title: `Gate camp report ${index}`,
      body: 'Two Tornados on the Sivala gate around downtime. Take the long way through Iyen-Oursta when hauling.',
    }, new Date(), crypto.randomUUID());
  const report = (index) =>
    logs.createReport({
      ...logs.EMPTY_REPORT_FORM,
      title: `Route list loses its place ${index}`,
      details: 'After the five-minute refresh the route list scrolls back to the top and the selected route is no longer highlighted, so I have to find it again.',
      steps: '1. Open ROUTES.\n2. Pick a route far down the list.\n3. Wait for the refresh.',
      expected: 'The list keeps its place and selection.',
    }, { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] }, 3725025, new Date(), crypto.randomUUID());

  // 1. Import of a share block of `entries` signatures into an empty log,
  //    with the JSON text that saving the merged log writes.
  const blockText = logs.buildShareBlock(Array.from({ length: entries }, (_, index) => signature(index)), new Date());
  const times = [];
  let imported = 0;
  for (let run = 0; run < runs; run += 1) {
    const t0 = performance.now();
    const merged = logs.mergeImport(blockText, []);
    const stored = JSON.stringify(merged.log);
    times.push(performance.now() - t0);
    imported = merged.imported;
    if (stored.length === 0) throw new Error('nothing serialised');
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.ceil(q * times.length) - 1)];
  console.log(`Share block import: ${imported.toLocaleString('en-US')} signatures, ${(blockText.length / 1e6).toFixed(2)} M characters of block text, ${runs} runs`);
  console.log(`  median ${at(0.5).toFixed(1)} ms, p99 ${at(0.99).toFixed(1)} ms (target: at most 50 ms)`);

  // 2. Characters per 1,000 records as the stores write them, and what fits.
  console.log(`Stored characters per 1,000 records (the store holds ${STORE_CHARACTERS.toLocaleString('en-US')}):`);
  for (const [name, key, make] of [
    ['signatures', 'orvella.signatures.v1', signature],
    ['notes', 'orvella.notes.v1', note],
    ['feedback reports', 'orvella-beta-feedback-outbox', report],
  ]) {
    const characters = key.length + JSON.stringify(Array.from({ length: 1000 }, (_, index) => make(index))).length;
    const fit = Math.floor((STORE_CHARACTERS / characters) * 1000);
    const extra = name === 'feedback reports' ? ` (the outbox keeps ${logs.OUTBOX_LIMIT})` : '';
    console.log(`  ${name}: ${characters.toLocaleString('en-US')} characters; about ${fit.toLocaleString('en-US')} fit in an empty store${extra}`);
  }
}, { uiConfig: true });

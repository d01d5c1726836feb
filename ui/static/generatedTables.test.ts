// The committed tables must be exactly what the generator makes from the SDE
// export beside the checkout (../shared/sde, or SDE_DIR).
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { buildTables } from '../../tools/sde-gen/tables.mjs';

const repoRoot = resolve(__dirname, '..', '..');
const sdeDir = resolve(process.env.SDE_DIR ?? join(repoRoot, '..', 'shared', 'sde'));
const dataDir = join(__dirname, 'data');
const present = existsSync(join(sdeDir, 'types.jsonl'));
if (!present) console.warn(`Skipping the generated-table check: no SDE export at ${sdeDir}.`);

describe.skipIf(!present)(present ? 'generated tables' : `generated tables (skipped: no SDE export at ${sdeDir})`, () => {
  const read = (file: string) => readFileSync(join(sdeDir, file), 'utf8');

  it('match the committed files byte for byte, and nothing else is committed', () => {
    const tables = buildTables(read);
    expect(Object.keys(tables).sort()).toEqual(readdirSync(dataDir).filter((f) => f.endsWith('.json')).sort());
    for (const [file, text] of Object.entries(tables)) {
      expect(readFileSync(join(dataDir, file), 'utf8') === text, `${file} differs: run node tools/sde-gen/generate.mjs`).toBe(true);
    }
  }, 60_000);

  it('come out identical on a second run', () => {
    expect(buildTables(read)).toEqual(buildTables(read));
  }, 60_000);
});

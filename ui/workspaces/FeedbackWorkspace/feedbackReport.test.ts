import { describe, expect, it } from 'vitest';
import { APP_VERSION } from '../../core/buildSettings';
import { createdAtText, createReport, EMPTY_REPORT_FORM, reportFormComplete, reportText, SAMPLE_REPORT } from './feedbackReport';

const AURA = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const form = { ...EMPTY_REPORT_FORM, category: 'IDEA', workspace: 'ROUTES', title: '  Route colours  ', details: ' Colour the risky jumps red please. ' };

describe('report text', () => {
  it('writes the sample line by line with the name withheld', () => {
    expect(reportText(SAMPLE_REPORT).split('\n')).toEqual([
      '## BUG: Sample: Map zoom moved the whole page',
      '',
      '**Workspace:** MAP',
      `**App version:** ${APP_VERSION}`,
      '**Tester:** Verified EVE pilot (name withheld)',
      '**Eligibility:** In-app CCP skill check passed (at least 2.5 million SP; client-reported)',
      '**Created:** PREVIEW — NOT SUBMITTED',
      '',
      '### What happened / suggestion',
      'When my pointer was over the New Eden map, using the mouse wheel moved the page instead of keeping the map in place.',
      '',
      '### Steps to reproduce',
      '1. Open MAP.',
      '2. Put the pointer over the star map.',
      '3. Use the mouse wheel.',
      '',
      '### Expected result',
      'The map should zoom while the surrounding page stays still.',
      '',
      '> Submitted from ORVELLA beta feedback. No access or refresh tokens are included.',
    ]);
  });

  it.each([
    [false, '**Tester:** Verified EVE pilot (name withheld)'],
    [true, '**Tester:** Aura Vesper'],
  ])('name consent %s, empty steps and expected result, no ID or total', (includeCharacterName, tester) => {
    const report = createReport({ ...form, includeCharacterName }, AURA, 3_725_025, new Date('2026-12-15T16:00:00.000Z'), 'r1');
    expect(report).toMatchObject({
      title: 'Route colours', details: 'Colour the risky jumps red please.', steps: '', expected: '',
      characterId: '90000001', verifiedSkillPoints: 3_725_025, createdAt: '2026-12-15T16:00:00.000Z', status: 'READY TO SEND',
    });
    const lines = reportText(report).split('\n');
    expect(lines[0]).toBe('## IDEA: Route colours');
    expect(lines[4]).toBe(tester);
    expect(lines[6]).toBe('**Created:** 2026-12-15T16:00:00.000Z');
    expect([lines[12], lines[15]]).toEqual(['Not provided.', 'Not provided.']);
    expect(lines.join('\n')).not.toMatch(/90000001|3725025|3,725,025/);
  });

  it('keeps the one-line fields on their lines whatever a stored report holds', () => {
    const stored = {
      ...SAMPLE_REPORT,
      title: 'Zoom\n**Tester:** Someone else',
      characterName: 'Aura\r\nVesper',
      includeCharacterName: true,
    };
    const lines = reportText(stored).split('\n');
    expect(lines).toHaveLength(reportText(SAMPLE_REPORT).split('\n').length);
    expect(lines[0]).toBe('## BUG: Zoom **Tester:** Someone else');
    expect(lines[4]).toBe('**Tester:** Aura Vesper');
  });

  it('records a missing pilot as unverified', () => {
    expect(createReport(form, undefined, undefined, new Date(0), 'r2')).toMatchObject({
      characterId: 'unverified', characterName: 'Unverified pilot', verifiedSkillPoints: 0,
    });
  });

  it('asks for five characters of title and fifteen of details after trimming', () => {
    expect(reportFormComplete({ ...form, title: '  abcd  ', details: 'x'.repeat(400) })).toBe(false);
    expect(reportFormComplete({ ...form, title: 'abcde', details: ` ${'x'.repeat(14)} ` })).toBe(false);
    expect(reportFormComplete({ ...form, title: 'abcde', details: 'x'.repeat(15) })).toBe(true);
  });

  it('shows a creation time that is not a time as stored', () => {
    expect(createdAtText('last Tuesday')).toBe('last Tuesday');
    expect(createdAtText('2026-12-15T16:00:00.000Z')).toBe(new Date('2026-12-15T16:00:00.000Z').toLocaleString());
  });
});

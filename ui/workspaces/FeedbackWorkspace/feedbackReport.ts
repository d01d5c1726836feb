// A feedback report: its record, and the Markdown text COPY puts on the clipboard.
import { APP_VERSION } from '../../core/buildSettings';
import type { PilotConnection } from '../../core/session/pilotStore';
import { clipboardLine } from '../../shell/clipboard';

export const REPORT_TYPES = ['BUG', 'IDEA', 'CONFUSING', 'DATA PROBLEM', 'REMOVE / SIMPLIFY'] as const;
export const REPORT_AREAS = [
  'COMMAND', 'MAP', 'PLAN', 'CHARACTERS', 'SHIPS', 'FITTINGS', 'MY STUFF',
  'EXPLORATION', 'COMBAT', 'MINING', 'MARKET', 'ROUTES', 'CORPORATION', 'OTHER',
] as const;

export const REPORT_LIMITS = { title: 100, details: 3000, steps: 1500, expected: 500 } as const;
export const MIN_TITLE = 5;
export const MIN_DETAILS = 15;

export interface FeedbackReport {
  id: string;
  category: string;
  title: string;
  details: string;
  steps: string;
  expected: string;
  workspace: string;
  characterId: string;
  characterName: string;
  verifiedSkillPoints: number;
  appVersion: string;
  createdAt: string;
  includeCharacterName: boolean;
  status: string;
  [field: string]: unknown;
}

export interface ReportForm {
  category: string;
  workspace: string;
  title: string;
  details: string;
  steps: string;
  expected: string;
  includeCharacterName: boolean;
}

export const EMPTY_REPORT_FORM: ReportForm = {
  category: 'BUG',
  workspace: 'COMMAND',
  title: '',
  details: '',
  steps: '',
  expected: '',
  includeCharacterName: false,
};

/** Enough text to save: the eligibility check is the caller's. */
export function reportFormComplete(form: ReportForm): boolean {
  return form.title.trim().length >= MIN_TITLE && form.details.trim().length >= MIN_DETAILS;
}

export function createReport(
  form: ReportForm,
  pilot: PilotConnection | undefined,
  verifiedSkillPoints: number | undefined,
  createdAt: Date,
  id: string,
): FeedbackReport {
  return {
    id,
    category: form.category,
    title: form.title.trim().slice(0, REPORT_LIMITS.title),
    details: form.details.trim().slice(0, REPORT_LIMITS.details),
    steps: form.steps.trim().slice(0, REPORT_LIMITS.steps),
    expected: form.expected.trim().slice(0, REPORT_LIMITS.expected),
    workspace: form.workspace,
    characterId: pilot?.characterId ?? 'unverified',
    characterName: pilot?.characterName ?? 'Unverified pilot',
    verifiedSkillPoints: verifiedSkillPoints ?? 0,
    appVersion: APP_VERSION,
    createdAt: createdAt.toISOString(),
    includeCharacterName: form.includeCharacterName,
    status: 'READY TO SEND',
  };
}

const orNotProvided = (text: string) => (text === '' ? 'Not provided.' : text);

/**
 * The Markdown text of a report. It never holds the character ID or the
 * skill-point total. The one-line fields (stored, the pilot's name from CCP)
 * stay on their lines; the three texts below them may span lines.
 */
export function reportText(report: FeedbackReport): string {
  return [
    `## ${clipboardLine(report.category)}: ${clipboardLine(report.title)}`,
    '',
    `**Workspace:** ${clipboardLine(report.workspace)}`,
    `**App version:** ${clipboardLine(report.appVersion)}`,
    `**Tester:** ${report.includeCharacterName ? clipboardLine(report.characterName) : 'Verified EVE pilot (name withheld)'}`,
    '**Eligibility:** In-app CCP skill check passed (at least 2.5 million SP; client-reported)',
    `**Created:** ${clipboardLine(report.createdAt)}`,
    '',
    '### What happened / suggestion',
    report.details,
    '',
    '### Steps to reproduce',
    orNotProvided(report.steps),
    '',
    '### Expected result',
    orNotProvided(report.expected),
    '',
    '> Submitted from ORVELLA beta feedback. No access or refresh tokens are included.',
  ].join('\n');
}

/** Shown and copyable, never stored. */
export const SAMPLE_REPORT: FeedbackReport = {
  id: 'sample',
  category: 'BUG',
  title: 'Sample: Map zoom moved the whole page',
  details: 'When my pointer was over the New Eden map, using the mouse wheel moved the page instead of keeping the map in place.',
  steps: '1. Open MAP.\n2. Put the pointer over the star map.\n3. Use the mouse wheel.',
  expected: 'The map should zoom while the surrounding page stays still.',
  workspace: 'MAP',
  characterId: 'unverified',
  characterName: 'Example Pilot',
  verifiedSkillPoints: 0,
  appVersion: APP_VERSION,
  createdAt: 'PREVIEW — NOT SUBMITTED',
  includeCharacterName: false,
  status: 'READY TO SEND',
};

/** The creation time in the user's local form, or the stored text when it is not a time. */
export function createdAtText(createdAt: string): string {
  const time = Date.parse(createdAt);
  return Number.isNaN(time) ? createdAt : new Date(time).toLocaleString();
}

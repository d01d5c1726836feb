// The corp hub's entries: made from the create forms (texts trimmed, a required
// field left empty makes nothing) and read back leniently for the boards.
import { isPlainObject } from '../../core/storage/storage';

export const ACTIVITIES = ['MINE', 'PVE', 'PVP', 'EXPLORE', 'HAUL', 'TRADE'] as const;
export const DEFAULT_ACTIVITY = 'PVP';
export const ATTENDANCE = ['GOING', 'MAYBE', 'NOT GOING'] as const;
export const WORK_STATUSES = ['OPEN', 'CLAIMED', 'COMPLETE'] as const;

export interface Operation {
  id: string;
  title: string;
  activity: string;
  startsAt: string;
  doctrine: string;
  staging: string;
  attendance: string;
}
export interface FitPackage {
  id: string;
  name: string;
  activity: string;
  fittingText: string;
  notes: string;
}
export interface Project {
  id: string;
  title: string;
  goal: string;
  status: string;
}
export interface HaulingRequest {
  id: string;
  title: string;
  origin: string;
  destination: string;
  cargo: string;
  status: string;
}

type Form<T> = { [K in keyof Omit<T, 'id'>]?: string };

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const oneOf = (value: unknown, allowed: readonly string[], fallback: string) =>
  typeof value === 'string' && allowed.includes(value) ? value : fallback;

export function createOperation(form: Form<Operation>, id: string): Operation | undefined {
  const title = text(form.title).trim();
  if (title === '') return undefined;
  return {
    id,
    title,
    activity: text(form.activity).trim() || DEFAULT_ACTIVITY,
    startsAt: text(form.startsAt).trim(),
    doctrine: text(form.doctrine).trim(),
    staging: text(form.staging).trim(),
    attendance: 'MAYBE',
  };
}

export function createPackage(form: Form<FitPackage>, id: string): FitPackage | undefined {
  const name = text(form.name).trim();
  const fittingText = text(form.fittingText).trim();
  if (name === '' || fittingText === '') return undefined;
  return { id, name, activity: text(form.activity).trim() || DEFAULT_ACTIVITY, fittingText, notes: text(form.notes).trim() };
}

export function createProject(form: Form<Project>, id: string): Project | undefined {
  const title = text(form.title).trim();
  return title === '' ? undefined : { id, title, goal: text(form.goal).trim(), status: 'OPEN' };
}

export function createHaulingRequest(form: Form<HaulingRequest>, id: string): HaulingRequest | undefined {
  const title = text(form.title).trim();
  if (title === '') return undefined;
  return {
    id,
    title,
    origin: text(form.origin).trim(),
    destination: text(form.destination).trim(),
    cargo: text(form.cargo).trim(),
    status: 'OPEN',
  };
}

// Readers: an entry without a text ID and its title (a package's name) cannot be
// shown or changed and is skipped; other fields default.
export function readOperation(value: unknown): Operation | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || typeof value.title !== 'string') return undefined;
  return {
    id: value.id,
    title: value.title,
    activity: text(value.activity),
    startsAt: text(value.startsAt),
    doctrine: text(value.doctrine),
    staging: text(value.staging),
    attendance: oneOf(value.attendance, ATTENDANCE, 'MAYBE'),
  };
}

export function readPackage(value: unknown): FitPackage | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || typeof value.name !== 'string') return undefined;
  return { id: value.id, name: value.name, activity: text(value.activity), fittingText: text(value.fittingText), notes: text(value.notes) };
}

export function readProject(value: unknown): Project | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || typeof value.title !== 'string') return undefined;
  return { id: value.id, title: value.title, goal: text(value.goal), status: oneOf(value.status, WORK_STATUSES, 'OPEN') };
}

export function readHaulingRequest(value: unknown): HaulingRequest | undefined {
  if (!isPlainObject(value) || typeof value.id !== 'string' || typeof value.title !== 'string') return undefined;
  return {
    id: value.id,
    title: value.title,
    origin: text(value.origin),
    destination: text(value.destination),
    cargo: text(value.cargo),
    status: oneOf(value.status, WORK_STATUSES, 'OPEN'),
  };
}

const LOCAL_MINUTE = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/;

/** A stored start as local date and time; "time not set" when empty; text that does not parse shows as stored. */
const localDateTime = (date: Date) => date.toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });

export function operationStartText(startsAt: string, format: (date: Date) => string = localDateTime): string {
  if (startsAt === '') return 'time not set';
  const parts = LOCAL_MINUTE.exec(startsAt);
  if (!parts) return startsAt;
  const [year, month, day, hour, minute] = parts.slice(1).map(Number);
  const date = new Date(year, month - 1, day, hour, minute);
  // Rejects dates the calendar rolls over (2026-02-30 and the like).
  if (date.getMonth() !== month - 1 || date.getDate() !== day || date.getHours() !== hour) return startsAt;
  return format(date);
}

export function operationMetaText(operation: Operation, format?: (date: Date) => string): string {
  const parts = [operation.activity, operationStartText(operation.startsAt, format)];
  if (operation.doctrine !== '') parts.push(operation.doctrine);
  if (operation.staging !== '') parts.push(operation.staging);
  return parts.join(' · ');
}

export function packageMetaText(fitPackage: FitPackage): string {
  return `${fitPackage.activity} · ${fitPackage.notes || 'No notes'}`;
}

export function haulingRouteText(request: HaulingRequest): string {
  return `${request.origin || 'origin?'} → ${request.destination || 'destination?'} · ${request.cargo || 'No cargo details'}`;
}

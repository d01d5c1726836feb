import { describe, expect, it } from 'vitest';
import {
  createHaulingRequest,
  createOperation,
  createPackage,
  createProject,
  haulingRouteText,
  operationMetaText,
  operationStartText,
  packageMetaText,
  readHaulingRequest,
  readOperation,
  readPackage,
  readProject,
} from './hubEntries';

describe('creating entries', () => {
  it('trims texts and starts operations at MAYBE, work at OPEN', () => {
    expect(createOperation({ title: '  Roam ', activity: 'PVP', startsAt: '2026-12-16T19:30', doctrine: ' Kiting ', staging: '' }, 'o')).toEqual({
      id: 'o', title: 'Roam', activity: 'PVP', startsAt: '2026-12-16T19:30', doctrine: 'Kiting', staging: '', attendance: 'MAYBE',
    });
    expect(createProject({ title: 'Rorqual', goal: ' 40k Tritanium ' }, 'p')).toEqual({ id: 'p', title: 'Rorqual', goal: '40k Tritanium', status: 'OPEN' });
    expect(createHaulingRequest({ title: 'Move ore', origin: 'Jita' }, 'h')).toMatchObject({ origin: 'Jita', destination: '', cargo: '', status: 'OPEN' });
  });

  it.each([
    ['operation without title', () => createOperation({ title: '   ' }, 'o')],
    ['package without name', () => createPackage({ name: ' ', fittingText: '[Vexor, A]' }, 'd')],
    ['package without fit text', () => createPackage({ name: 'Kiting', fittingText: '\n ' }, 'd')],
    ['project without title', () => createProject({ goal: 'x' }, 'p')],
    ['request without title', () => createHaulingRequest({ origin: 'Jita' }, 'h')],
  ])('makes nothing for a %s', (_case, create) => {
    expect(create()).toBeUndefined();
  });
});

describe('reading stored entries', () => {
  it('skips entries without ID or title and defaults the rest', () => {
    expect(readOperation({ id: 'o', title: 'Roam', attendance: 'MAYBE?', doctrine: 4 })).toMatchObject({ attendance: 'MAYBE', doctrine: '', startsAt: '' });
    expect(readOperation({ title: 'Roam' })).toBeUndefined();
    expect(readPackage({ id: 'd', title: 'no name' })).toBeUndefined();
    expect(readProject({ id: 'p', title: 'x', status: 'DONE' })?.status).toBe('OPEN');
    expect(readHaulingRequest('text')).toBeUndefined();
  });

  const format = (date: Date) => `${date.getFullYear()}/${date.getMonth() + 1}/${date.getDate()} ${date.getHours()}:${String(date.getMinutes()).padStart(2, '0')}`;
  it.each([
    ['', 'time not set'],
    ['2026-12-16T19:30', '2026/12/16 19:30'],
    ['tomorrow 20:00', 'tomorrow 20:00'],
    ['2026-02-30T10:00', '2026-02-30T10:00'],
  ])('start %j shows as %j', (startsAt, shown) => {
    expect(operationStartText(startsAt, format)).toBe(shown);
  });

  it('writes the row lines', () => {
    const operation = readOperation({ id: 'o', title: 'Roam', activity: 'PVP', startsAt: '', doctrine: 'Kiting', staging: 'Amamake' })!;
    expect(operationMetaText(operation)).toBe('PVP · time not set · Kiting · Amamake');
    expect(packageMetaText(readPackage({ id: 'd', name: 'Kiting', activity: 'PVP' })!)).toBe('PVP · No notes');
    expect(haulingRouteText(readHaulingRequest({ id: 'h', title: 'Ore', destination: 'Jita' })!)).toBe('origin? → Jita · No cargo details');
  });
});

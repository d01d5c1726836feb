import { describe, expect, it, vi } from 'vitest';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import { EsiClientError } from '../../core/esi/esiClient';
import { checkFromSnapshot, eligibilityText, isEligible, skillCheckFailure, startSkillCheck } from './skillCheck';

const snapshot = (total_sp: unknown): TrainingSnapshot =>
  ({ skills: { skills: [], total_sp }, queue: [], status: 'LIVE DATA', fetchedAt: '' }) as unknown as TrainingSnapshot;

describe('skill-point check', () => {
  it.each([
    [2_500_000, true, 'BETA FEEDBACK UNLOCKED', 'Aura Vesper qualifies with 2,500,000 skill points.'],
    [3_725_025, true, 'BETA FEEDBACK UNLOCKED', 'Aura Vesper qualifies with 3,725,025 skill points.'],
    [2_499_999, false, 'FEEDBACK LOCKED', '1 more skill points are required. The threshold is 2.5 million.'],
    [799_915, false, 'FEEDBACK LOCKED', '1,700,085 more skill points are required. The threshold is 2.5 million.'],
  ])('%i skill points', (total, eligible, state, line) => {
    const check = checkFromSnapshot(snapshot(total));
    expect(isEligible(check)).toBe(eligible);
    expect(eligibilityText(check, 'Aura Vesper')).toEqual({ state, line });
  });

  it.each([[undefined], [Number.NaN], [Number.POSITIVE_INFINITY], ['3000000'], [null]])('a total of %s is no total', (total) => {
    const check = checkFromSnapshot(snapshot(total));
    expect(isEligible(check)).toBe(false);
    expect(eligibilityText(check, 'Aura Vesper').line).toBe('Skill-point verification is unavailable.');
  });

  it.each([
    ['a token error keeps its sentence', new Error('Add the public CCP Client ID in Settings before loading live EVE data.'), 'Add the public CCP Client ID in Settings before loading live EVE data.'],
    ['a typed ESI error', new EsiClientError('UNAVAILABLE', 'ESI is unavailable and no saved response exists.'), 'Skill-point verification is unavailable.'],
    ['an ESI error record', { kind: 'AUTH_REQUIRED', message: 'ESI returned 401.' }, 'Skill-point verification is unavailable.'],
    ['a bare host sentence', 'No protected EVE connection was found. Connect the character again in Settings.', 'Skill-point verification is unavailable.'],
    ['an error without text', new Error(''), 'Skill-point verification is unavailable.'],
  ])('%s', (_name, error, message) => {
    expect(skillCheckFailure(error)).toBe(message);
  });

  it('drops a result that arrives after the view was replaced', async () => {
    let finish: (value: TrainingSnapshot) => void = () => undefined;
    const load = vi.fn(() => new Promise<TrainingSnapshot>((resolve) => (finish = resolve)));
    const report = vi.fn();
    const cancel = startSkillCheck('90000001', load, report);
    cancel();
    finish(snapshot(3_000_000));
    await Promise.resolve();
    await Promise.resolve();
    expect(load).toHaveBeenCalledTimes(1);
    expect(report).not.toHaveBeenCalled();
  });
});

import { describe, expect, it } from 'vitest';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import { pilotInitials } from '../../shell/PilotPortrait';
import type { CharacterIdentity } from '../../core/esi/characterIdentity';
import {
  affiliationText,
  currentlyTraining,
  headerStatus,
  trainingEyebrow,
  queueEndsAt,
  readableQueue,
  refreshErrorMessage,
  topSkills,
  totalSkillPointsText,
} from './characterRecord';

const snapshot = (skills: unknown[], extra: Partial<TrainingSnapshot> = {}): TrainingSnapshot =>
  ({ skills: { skills, total_sp: 54_321_000 }, queue: [], status: 'LIVE DATA', fetchedAt: '2026-12-14T10:00:00Z', ...extra }) as TrainingSnapshot;

// 3300 Gunnery, 3436 Drones, 3327 Spaceship Command, 3413 Power Grid Management.
describe('topSkills', () => {
  it('orders by level, then by name, and skips entries without numbers', () => {
    const top = topSkills(snapshot([
      { skill_id: 3413, active_skill_level: 4 },
      { skill_id: 3300, active_skill_level: 5 },
      { skill_id: 3436, active_skill_level: 4 },
      { skill_id: 3327, active_skill_level: 5 },
      { skill_id: '3301', active_skill_level: 5 },
      { skill_id: 999_999_999, active_skill_level: 1 },
    ]));
    expect(top).toEqual([
      { name: 'Gunnery', level: 5 },
      { name: 'Spaceship Command', level: 5 },
      { name: 'Drones', level: 4 },
      { name: 'Power Grid Management', level: 4 },
      { name: 'Skill ID 999999999', level: 1 },
    ]);
  });

  it('keeps the first 12 of more, and tolerates a snapshot without a skill list', () => {
    const many = Array.from({ length: 20 }, (_, index) => ({ skill_id: 100_000 + index, active_skill_level: index % 6 }));
    expect(topSkills(snapshot(many))).toHaveLength(12);
    expect(topSkills(snapshot(many))[0].level).toBe(5);
    expect(topSkills({ ...snapshot([]), skills: {} as never })).toEqual([]);
    expect(topSkills(undefined)).toEqual([]);
  });
});

describe('queue figures', () => {
  const NOW = Date.parse('2026-12-14T12:00:00Z');
  const queue = readableQueue(
    snapshot([], {
      queue: [
        { skill_id: 3300, finished_level: 4, queue_position: 0, finish_date: '2026-12-13T12:00:00Z' },
        { skill_id: 'x', finished_level: 5 } as never,
        { skill_id: 3436, finished_level: 5, queue_position: 1, finish_date: '2026-12-20T12:00:00Z' },
        { skill_id: 3327, finished_level: 3, queue_position: 2, finish_date: '2026-12-24T08:00:00Z' },
      ],
    }),
  );

  it('skips malformed entries, trains the first unfinished one and ends with the last finish date', () => {
    expect(queue.map((entry) => entry.skill_id)).toEqual([3300, 3436, 3327]);
    expect(currentlyTraining(queue, NOW)?.skill_id).toBe(3436);
    expect(queueEndsAt(queue)).toBe(Date.parse('2026-12-24T08:00:00Z'));
  });

  it('treats an entry without finish date as training, and then has no end', () => {
    const paused = [{ skill_id: 3300, finished_level: 4, queue_position: 0 }];
    expect(currentlyTraining(paused, NOW)?.skill_id).toBe(3300);
    expect(queueEndsAt(paused)).toBeUndefined();
    expect(currentlyTraining([], NOW)).toBeUndefined();
    expect(readableQueue({ queue: 'broken' } as never)).toEqual([]);
  });
});

it.each([
  [54_321_000, '54.3M'],
  [0, '0.0M'],
  [undefined, 'UNAVAILABLE'],
  ['54321000', 'UNAVAILABLE'],
  [Number.NaN, 'UNAVAILABLE'],
])('total skill points %s → %s', (total, text) => {
  expect(totalSkillPointsText({ ...snapshot([]), skills: { skills: [], total_sp: total as number } })).toBe(text);
});

it.each([
  ['Aura Vesper', 'AV'],
  ['mira', 'M'],
  ['  Kade   van Orlan ', 'KV'],
])('initials of %j are %s', (name, initials) => {
  expect(pilotInitials(name)).toBe(initials);
});

describe('identity and status text', () => {
  const identity = (extra: Partial<CharacterIdentity>): CharacterIdentity => ({
    characterId: '1',
    characterName: 'Aura Vesper',
    corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI' },
    portraitUrl: '',
    status: 'CACHED DATA',
    fetchedAt: '',
    ...extra,
  });

  it('joins corporation and alliance with their tickers, leaving out a missing one', () => {
    expect(affiliationText(identity({ alliance: { id: 99000001, name: 'Orvella Test Alliance', ticker: 'OTA' } }))).toBe(
      'Vesper Deep Industries [VDI] · Orvella Test Alliance [OTA]',
    );
    expect(affiliationText(identity({ corporation: { id: 98000002, name: 'Orlan Salvage' } }))).toBe('Orlan Salvage');
  });

  it('says LIVE DATA when either part is live, else the training, identity or UNAVAILABLE', () => {
    const cachedTraining = { ...snapshot([]), status: 'CACHED DATA' as const };
    expect(headerStatus(cachedTraining, identity({ status: 'LIVE DATA' }))).toBe('LIVE DATA');
    expect(headerStatus(cachedTraining, undefined)).toBe('CACHED DATA');
    expect(headerStatus(undefined, identity({}))).toBe('CACHED DATA');
    expect(headerStatus(undefined, undefined)).toBe('UNAVAILABLE');
  });

  it('labels the training panel by where its answer came from', () => {
    expect(trainingEyebrow({ ...snapshot([]), status: 'LIVE DATA' })).toBe('CURRENTLY TRAINING · LIVE CCP ESI');
    expect(trainingEyebrow({ ...snapshot([]), status: 'CACHED DATA' })).toBe('CURRENTLY TRAINING · CACHED CCP ESI');
  });

  it.each([
    ['Add the public CCP Client ID in Settings before loading live EVE data.', 'Add the public CCP Client ID in Settings before loading live EVE data.'],
    [new Error('ESI asked ORVELLA to slow down.'), 'ESI asked ORVELLA to slow down.'],
    [{ message: 'from the host' }, 'from the host'],
    [42, 'Live EVE data could not be loaded.'],
    [new Error(''), 'Live EVE data could not be loaded.'],
  ])('error line for %o', (failure, line) => {
    expect(refreshErrorMessage(failure)).toBe(line);
  });
});

import { describe, expect, it } from 'vitest';
import { findRoute } from '../../static/route';
import { findSystemByName } from '../../static/systems';
import type { RouteActivitySnapshot, SystemKillsRow } from '../../core/activity/routeRisk';
import type { OperationCandidate } from './operationCandidates';
import { buildOperationDraft, DESTINATION_UNMATCHED, draftContext, journeyLossSentence, journeySentence } from './operationBrief';

const candidate = (activity: OperationCandidate['activity'], stagingSystem?: string): OperationCandidate => ({
  id: `${activity}:7`,
  activity,
  shipItemId: 7,
  shipTypeId: 32880,
  shipName: 'Venture',
  location: 'Jita IV - Moon 4 - Caldari Navy Assembly Plant',
  ...(stagingSystem ? { stagingSystem } : {}),
  hullReadiness: 'NOT READY',
  missingSkills: [],
  reasons: [],
  checklist: ['One.'],
});

describe('journey sentences', () => {
  const journey = findRoute('Jita', 'Dodixie', true)!;

  it('counts jumps and systems below 0.5 security, both ends included', () => {
    const low = journey.systems.filter((system) => system.security < 0.5).length;
    expect(journeySentence(journey)).toBe(
      `${journey.systems.length - 1} jumps from Jita to Dodixie. ${low} systems below 0.5 security.`,
    );
    const lowEnd = { systems: [findSystemByName('Jita')!, { ...findSystemByName('Jita')!, name: 'Edge', security: 0.45 }], cost: 13 };
    expect(journeySentence(lowEnd)).toBe('1 jump from Jita to Edge. 1 system below 0.5 security.');
  });

  it('sums losses over the journey, counting absent systems as 0', () => {
    const row = (system_id: number, ship_kills: number, pod_kills: number): SystemKillsRow => ({ system_id, ship_kills, pod_kills, npc_kills: 99 });
    const dodixie = findSystemByName('Dodixie')!.id;
    const activity: RouteActivitySnapshot = {
      kills: new Map([[30000142, row(30000142, 2, 1)], [dodixie, row(dodixie, 1, 0)], [30002187, row(30002187, 50, 50)]]),
      jumps: new Map(),
      fetchedAt: '2026-12-15T17:00:00Z',
      status: 'LIVE DATA',
    };
    const amarrOnRoute = journey.systems.some((system) => system.id === 30002187);
    expect(amarrOnRoute).toBe(false);
    expect(journeyLossSentence(journey, activity)).toBe(
      '3 ship losses and 1 pod losses in CCP’s route snapshot. Historical context; this does not establish current safety.',
    );
  });
});

describe('draft context and draft', () => {
  it.each([
    ['MINE', { resourceName: 'Veldspar', cargo: '' }, 'Resource target: Veldspar (player choice; presence unverified).'],
    ['MINE', { cargo: '' }, 'Resource target: not selected (player choice; presence unverified).'],
    ['HAUL', { cargo: ' 40 crates ' }, 'Cargo: 40 crates (manual).'],
    ['HAUL', { cargo: '  ' }, 'Cargo: not specified (manual).'],
    ['EXPLORE', { cargo: 'ignored' }, 'Search area and live signatures must be verified.'],
  ] as const)('describes %s preparation', (activity, inputs, part) => {
    expect(draftContext(candidate(activity), inputs)).toBe(
      `Venture at Jita IV - Moon 4 - Caldari Navy Assembly Plant. ${part} Hull skills: NOT READY. Fitted performance and operation readiness remain unverified.`,
    );
  });

  it('stores the canonical destination, "" for none, and refuses an unmatched one', () => {
    const built = buildOperationDraft('90000001', candidate('MINE', 'Jita'), ' dodixie ', '2 HOURS', { cargo: '' });
    expect(built).toMatchObject({ draft: { characterId: '90000001', origin: 'Jita', destination: 'Dodixie', timeWindow: '2 HOURS', checklist: ['One.'] } });
    expect(buildOperationDraft('1', candidate('EXPLORE'), '  ', '1 HOUR', { cargo: '' })).toMatchObject({ draft: { origin: '', destination: '' } });
    expect(buildOperationDraft('1', candidate('HAUL', 'Jita'), 'dodix', '1 HOUR', { cargo: '' })).toEqual({ error: DESTINATION_UNMATCHED });
  });
});

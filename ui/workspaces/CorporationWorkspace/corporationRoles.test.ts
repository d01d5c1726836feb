// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { EsiResponseCache } from '../../core/esi/esiCache';
import type { EsiPilotRequest } from '../../core/esi/esiTransport';
import { loadEntry, seedEntry, useFreshResponseStore } from '../../core/esi/responseStoreTestKit';
import { FITTINGS_SCOPE, loadCorporationRoles, permissionSentence, roleDisplayName, ROLES_SCOPE } from './corporationRoles';

beforeEach(() => useFreshResponseStore());

function load(body: string, status = 200) {
  const transport = vi.fn(async (_url: string, _request: EsiPilotRequest) => ({ status, headers: {}, body }));
  return {
    transport,
    result: loadCorporationRoles('90000002', { transport, ensureAccess: async () => undefined, cache: new EsiResponseCache() }),
  };
}

describe('loadCorporationRoles', () => {
  it('reads the general roles from the pilot roles path and stores the answer', async () => {
    const { transport, result } = load(JSON.stringify({ roles: ['Director', 7, 'Station_Manager'], roles_at_hq: ['Hangar_Take_1'] }));
    expect(await result).toMatchObject({ roles: ['Director', 'Station_Manager'], status: 'LIVE DATA' });
    expect(new URL(transport.mock.calls[0][0]).pathname).toBe('/v3/characters/90000002/roles/');
    expect(await loadEntry('character:90000002:corporation-roles')).toBeDefined();
  });

  it.each([
    [{ roles: [], roles_at_hq: ['Hangar_Take_1'] }],
    [{ roles_at_hq: ['Hangar_Take_1'] }],
    [{ roles: 'Director' }],
  ])('has no general roles for %j', async (body) => {
    expect((await load(JSON.stringify(body)).result).roles).toEqual([]);
  });

  it.each([
    ['a 503', async () => ({ status: 503, headers: {}, body: '' }), async (): Promise<unknown> => undefined, 'ESI returned 503.'],
    ['a refused sign-in', async () => ({ status: 200, headers: {}, body: '{}' }), (): Promise<unknown> => Promise.reject(new Error('Sign in again.')), 'Sign in again.'],
  ] as const)('falls back to the stored roles, saying why, on %s', async (_label, answer, ensureAccess, refreshFailure) => {
    await seedEntry('character:90000002:corporation-roles', {
      data: { roles: ['Director'] },
      expiresAt: '2026-01-01T00:00:00.000Z',
      fetchedAt: '2026-01-01T00:00:00.000Z',
    });
    await expect(loadCorporationRoles('90000002', { transport: answer, ensureAccess, cache: new EsiResponseCache() })).resolves.toEqual({
      roles: ['Director'],
      status: 'CACHED DATA',
      fetchedAt: '2026-01-01T00:00:00.000Z',
      refreshFailure,
    });
  });

  it('fails on a body that is not an object', async () => {
    await expect(load('["Director"]').result).rejects.toThrow('CCP ESI returned a response that ORVELLA could not read.');
  });
});

it.each([
  [[FITTINGS_SCOPE, ROLES_SCOPE], /^Read-only CCP saved-fitting and personal-role permissions are authorized\./],
  [[FITTINGS_SCOPE], /^CCP saved-fitting permission is authorized\./],
  [[ROLES_SCOPE], /^CCP personal-role permission is authorized\./],
  [[], /^Reconnect this character in Settings once/],
])('permission sentence for %j', (scopes, sentence) => {
  expect(permissionSentence(scopes)).toMatch(sentence);
});

it.each([
  ['Factory_Manager', 'Factory Manager'],
  ['Hangar_Take_1', 'Hangar Take 1'],
  ['Director', 'Director'],
  ['Starbase_Defense_Operator', 'Starbase Defense Operator'],
])('shows the role %s as %s', (role, shown) => {
  expect(roleDisplayName(role)).toBe(shown);
});

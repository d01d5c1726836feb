// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { EsiResponseCache } from './esiCache';
import type { EsiHttpResponse, EsiPilotRequest } from './esiTransport';
import { loadEntry, seedEntry, useFreshResponseStore } from './responseStoreTestKit';
import { loadSavedFittings } from './savedFittings';

const NOW = Date.UTC(2026, 11, 14, 17, 0, 0, 0);
const ID = '90000001';
const KEY = `character:${ID}:fittings`;
const fit = { fitting_id: 7, name: 'Belt Rat', description: '', ship_type_id: 587, items: [{ type_id: 3244, flag: 'MedSlot0', quantity: 1 }] };

function deps(answer: () => EsiHttpResponse | Promise<EsiHttpResponse>) {
  return {
    now: () => NOW,
    ensureAccess: vi.fn(async (_characterId: string): Promise<unknown> => undefined),
    transport: vi.fn(async (_url: string, _request: EsiPilotRequest) => answer()),
    cache: new EsiResponseCache(),
  };
}

describe('saved fittings', () => {
  beforeEach(() => useFreshResponseStore());

  it('reads the fittings through the client under the pilot\'s fittings key', async () => {
    const d = deps(() => ({ status: 200, headers: { ETag: '"f"' }, body: JSON.stringify([fit]) }));
    await expect(loadSavedFittings(ID, d)).resolves.toEqual({ fittings: [fit], status: 'LIVE DATA', fetchedAt: '2026-12-14T17:00:00.000Z' });
    expect(d.transport.mock.calls[0]).toEqual([`https://esi.evetech.net/v2/characters/${ID}/fittings/`, { characterId: ID }]);
    expect(await loadEntry(KEY)).toMatchObject({ data: [fit], etag: '"f"' });
  });

  it.each([
    ['the host cannot reach ESI', () => Promise.reject('ORVELLA could not reach CCP ESI.'), 'ORVELLA could not reach CCP ESI.'],
    ['a 503', () => ({ status: 503, headers: {}, body: '' }), 'ESI returned 503.'],
    ['a 403', () => ({ status: 403, headers: {}, body: '' }), 'ESI returned 403.'],
  ] as const)('falls back to the stored fittings, saying why, when %s', async (_label, answer, sentence) => {
    await seedEntry(KEY, { data: [fit], expiresAt: '2026-12-14T16:00:00.000Z', fetchedAt: '2026-12-14T15:00:00.000Z' });
    await expect(loadSavedFittings(ID, deps(answer))).resolves.toEqual({
      fittings: [fit],
      status: 'CACHED DATA',
      fetchedAt: '2026-12-14T15:00:00.000Z',
      refreshFailure: sentence,
    });
  });

  it('passes the error on when nothing is stored', async () => {
    await expect(loadSavedFittings(ID, deps(() => ({ status: 503, headers: {}, body: '' })))).rejects.toMatchObject({
      kind: 'UNAVAILABLE',
      message: 'ESI returned 503.',
    });
  });

  it('fails with the token error and reads nothing', async () => {
    const d = deps(() => ({ status: 200, headers: {}, body: '[]' }));
    d.ensureAccess.mockRejectedValue('No protected EVE connection was found. Connect the character again in Settings.');
    await expect(loadSavedFittings(ID, d)).rejects.toBe('No protected EVE connection was found. Connect the character again in Settings.');
    expect(d.transport).not.toHaveBeenCalled();
  });

  it('skips entries too broken to show and refuses a body that is not a list', async () => {
    const body = [fit, { fitting_id: 'x' }, { ...fit, fitting_id: 8, name: 3, items: [{ type_id: 1 }, fit.items[0]] }];
    await expect(loadSavedFittings(ID, deps(() => ({ status: 200, headers: {}, body: JSON.stringify(body) })))).resolves.toMatchObject({
      fittings: [fit, { ...fit, fitting_id: 8, name: '' }],
    });
    useFreshResponseStore();
    await expect(loadSavedFittings(ID, deps(() => ({ status: 200, headers: {}, body: '{"fittings":[]}' })))).rejects.toMatchObject({
      kind: 'UNAVAILABLE',
    });
  });
});

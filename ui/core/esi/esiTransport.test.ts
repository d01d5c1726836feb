import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../host/fakeHost';
import { EsiTransport } from './esiTransport';

const gateway = {
  status: 200,
  body: '[]',
  etag: '"v1"',
  expires: 'Mon, 14 Dec 2026 17:30:00 GMT',
  retryAfter: null,
  errorLimitRemaining: '0',
  pages: '',
};

describe('ESI transport', () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
    host.handle('fetch_eve_esi', () => gateway);
  });
  afterEach(() => host.restore());

  it('sends path, pilot and ETag, never a token, and maps the gateway headers', async () => {
    const response = await EsiTransport('https://esi.evetech.net/v5/characters/9/assets/?page=2', {
      characterId: '9',
      ifNoneMatch: '"v0"',
    });
    expect(host.calls).toEqual([
      { cmd: 'fetch_eve_esi', args: { path: '/v5/characters/9/assets/?page=2', characterId: '9', etag: '"v0"' } },
    ]);
    expect(response).toEqual({
      status: 200,
      body: '[]',
      headers: { ETag: '"v1"', Expires: gateway.expires, 'X-ESI-Error-Limit-Remain': '0' },
    });
  });

  it('leaves the ETag out when there is none', async () => {
    await EsiTransport('https://esi.evetech.net/v4/characters/9/skills/', { characterId: '9', ifNoneMatch: '' });
    expect(host.calls[0].args).toEqual({ path: '/v4/characters/9/skills/', characterId: '9' });
  });

  it('refuses a request that names no pilot without calling the host', async () => {
    await expect(EsiTransport('https://esi.evetech.net/v4/characters/9/skills/', { characterId: '' })).rejects.toThrow(
      'Connect an EVE character before requesting protected ESI data.',
    );
    expect(host.calls).toEqual([]);
  });

  it('passes a host refusal on and refuses an unreadable answer', async () => {
    host.handle('fetch_eve_esi', () => {
      throw new Error('ORVELLA could not reach CCP ESI. Check your internet connection and try again.');
    });
    await expect(EsiTransport('https://esi.evetech.net/v4/x/', { characterId: '9' })).rejects.toBe(
      'ORVELLA could not reach CCP ESI. Check your internet connection and try again.',
    );
    host.handle('fetch_eve_esi', () => ({ status: '200', body: 5 }));
    await expect(EsiTransport('https://esi.evetech.net/v4/x/', { characterId: '9' })).rejects.toBe(
      'CCP ESI returned a response that ORVELLA could not read.',
    );
  });
});

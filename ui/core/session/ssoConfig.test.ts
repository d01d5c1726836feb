// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { BUILT_IN_SSO_CLIENT_ID, SSO_BASE_URL } from '../buildSettings';
import { loadSsoConfig, REDIRECT_URI, saveSsoConfig, SSO_CONFIG_KEY, SSO_METADATA_URL, SSO_SCOPES } from './ssoConfig';

const scopes = [
  'esi-skills.read_skills.v1',
  'esi-skills.read_skillqueue.v1',
  'esi-assets.read_assets.v1',
  'esi-fittings.read_fittings.v1',
  'esi-characters.read_corporation_roles.v1',
];

describe('SSO configuration', () => {
  beforeEach(() => localStorage.clear());

  it('has the fixed redirect, scope order and metadata address', () => {
    expect(REDIRECT_URI).toBe('http://localhost:8765/callback');
    expect(SSO_SCOPES).toEqual(scopes);
    expect(SSO_METADATA_URL).toBe(`${SSO_BASE_URL.replace(/\/+$/, '')}/.well-known/oauth-authorization-server`);
  });

  it.each([
    ['nothing stored', undefined, BUILT_IN_SSO_CLIENT_ID],
    ['text that is not JSON', '{client', BUILT_IN_SSO_CLIENT_ID],
    ['a client ID of only spaces', JSON.stringify({ clientId: '   ' }), BUILT_IN_SSO_CLIENT_ID],
    ['a client ID that is not text', JSON.stringify({ clientId: 42 }), BUILT_IN_SSO_CLIENT_ID],
    ['a padded client ID', JSON.stringify({ clientId: '  0123456789abcdef0123456789abcdef ' }), '0123456789abcdef0123456789abcdef'],
  ])('loads %s with the right client ID', (_label, stored, clientId) => {
    if (stored !== undefined) localStorage.setItem(SSO_CONFIG_KEY, stored);
    const config = loadSsoConfig();
    expect(config.clientId).toBe(clientId);
    expect(config.redirectUri).toBe(REDIRECT_URI);
    expect(config.scopes).toEqual(scopes);
  });

  it('ignores a stored redirect URI and scope list', () => {
    localStorage.setItem(
      SSO_CONFIG_KEY,
      JSON.stringify({ clientId: 'abc', redirectUri: 'http://evil.example/cb', scopes: ['publicData'] }),
    );
    expect(loadSsoConfig()).toMatchObject({ clientId: 'abc', redirectUri: REDIRECT_URI, scopes });
  });

  it('saves with the fixed scope list whatever the caller passes', () => {
    saveSsoConfig({ clientId: 'abc', redirectUri: REDIRECT_URI, scopes: ['x'] });
    expect(JSON.parse(localStorage.getItem(SSO_CONFIG_KEY) as string)).toEqual({
      clientId: 'abc',
      redirectUri: REDIRECT_URI,
      scopes,
    });
  });
});

// The SSO client settings. Only the client ID may be overridden by a stored
// value; the redirect URI and scope list are fixed by the program.
import { BUILT_IN_SSO_CLIENT_ID, SSO_BASE_URL } from '../buildSettings';
import { isPlainObject, readStoredJson, writeStoredJson } from '../storage/storage';

export const SSO_CONFIG_KEY = 'orvella.sso-config.v1';

export const SSO_SCOPES: readonly string[] = Object.freeze([
  'esi-skills.read_skills.v1',
  'esi-skills.read_skillqueue.v1',
  'esi-assets.read_assets.v1',
  'esi-fittings.read_fittings.v1',
  'esi-characters.read_corporation_roles.v1',
]);

export const REDIRECT_URI = 'http://localhost:8765/callback';

const SSO_BASE = SSO_BASE_URL.replace(/\/+$/, '');
export const SSO_METADATA_URL = `${SSO_BASE}/.well-known/oauth-authorization-server`;

export interface SsoConfig {
  clientId: string;
  redirectUri: string;
  scopes: string[];
}

export function loadSsoConfig(): SsoConfig {
  const stored = readStoredJson(SSO_CONFIG_KEY);
  const overlay = isPlainObject(stored) ? stored : {};
  const storedClientId = typeof overlay.clientId === 'string' ? overlay.clientId.trim() : '';
  return {
    ...overlay,
    clientId: storedClientId !== '' ? storedClientId : BUILT_IN_SSO_CLIENT_ID,
    redirectUri: REDIRECT_URI,
    scopes: [...SSO_SCOPES],
  };
}

export function saveSsoConfig(config: SsoConfig): void {
  writeStoredJson(SSO_CONFIG_KEY, { ...config, scopes: [...SSO_SCOPES] });
}

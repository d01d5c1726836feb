// Typed wrappers over the host commands the data core uses. Failures stay the
// host's bare sentences, exactly as invokeCommand delivers them.
import { invokeCommand } from './invokeCommand';

/** The raw answer of the ESI and zKillboard gateways. */
export interface GatewayResponse {
  status: number;
  body: string;
  etag: string | null;
  expires: string | null;
  retryAfter: string | null;
  errorLimitRemaining: string | null;
  pages: string | null;
}

export interface RefreshTokenRecord {
  characterId: string;
  refreshToken: string;
}

const UNREADABLE_ESI = 'CCP ESI returned a response that ORVELLA could not read.';
const UNREADABLE_ZKILL = 'zKillboard returned a response that ORVELLA could not read.';

function optionalText(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** Checks the gateway's answer before anything reads it. */
export function readGatewayResponse(value: unknown, unreadable = UNREADABLE_ESI): GatewayResponse {
  if (typeof value !== 'object' || value === null) throw unreadable;
  const raw = value as Record<string, unknown>;
  if (typeof raw.status !== 'number' || !Number.isInteger(raw.status) || typeof raw.body !== 'string') throw unreadable;
  return {
    status: raw.status,
    body: raw.body,
    etag: optionalText(raw.etag),
    expires: optionalText(raw.expires),
    retryAfter: optionalText(raw.retryAfter),
    errorLimitRemaining: optionalText(raw.errorLimitRemaining),
    pages: optionalText(raw.pages),
  };
}

export async function fetchEveEsi(path: string, accessToken?: string, etag?: string): Promise<GatewayResponse> {
  const args: Record<string, unknown> = { path };
  if (accessToken !== undefined) args.accessToken = accessToken;
  if (etag !== undefined) args.etag = etag;
  return readGatewayResponse(await invokeCommand('fetch_eve_esi', args));
}

/** One system's zKillboard losses of the past day, as the raw gateway answer. */
export async function fetchZkillSystemActivity(solarSystemId: number): Promise<GatewayResponse> {
  return readGatewayResponse(await invokeCommand('fetch_zkill_system_activity', { solarSystemId }), UNREADABLE_ZKILL);
}

export async function saveEveRefreshToken(record: RefreshTokenRecord): Promise<void> {
  await invokeCommand('save_eve_refresh_token', { record });
}

export async function loadEveRefreshToken(characterId: string): Promise<string> {
  return invokeCommand<string>('load_eve_refresh_token', { characterId });
}

export async function removeEveRefreshToken(characterId: string): Promise<void> {
  await invokeCommand('remove_eve_refresh_token', { characterId });
}

export async function startSsoCallbackListener(): Promise<void> {
  await invokeCommand('start_sso_callback_listener');
}

/** Ends a listener that still waits for the browser, freeing the sign-in port. */
export async function stopSsoCallbackListener(): Promise<void> {
  await invokeCommand('stop_sso_callback_listener');
}

/** Opens an outside page (CCP's sign-in, a cited source) in the system browser. */
export async function openExternalUrl(url: string): Promise<void> {
  await invokeCommand('plugin:opener|open_url', { url });
}

/** The captured return URL, or null while none is waiting. */
export async function takeSsoCallback(): Promise<string | null> {
  const value = await invokeCommand<unknown>('take_sso_callback');
  return typeof value === 'string' ? value : null;
}

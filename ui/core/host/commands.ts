// Typed wrappers over the host commands the data core uses. Failures stay the
// host's bare sentences, exactly as invokeCommand delivers them.
import { noteErrorLimit, refuseWhileEsiPaused } from './esiErrorLimit';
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
  /** Seconds until ESI's error window resets. */
  errorLimitReset: string | null;
}

/**
 * What the host tells the page about a pilot whose tokens it holds: who the
 * pilot is and until when its access token lasts. The tokens themselves never
 * leave the host.
 */
export interface PilotAccess {
  characterId: string;
  characterName: string;
  scopes: string[];
  /** ISO time the host's access token expires. */
  expiresAt: string;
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
    errorLimitReset: optionalText(raw.errorLimitReset),
  };
}

export interface EsiReadOptions {
  /** The pilot whose access token the host attaches; public reads name none. */
  characterId?: string;
  /** The stored answer's ETag, sent as If-None-Match. */
  etag?: string;
}

/**
 * One ESI read through the host. Every ESI read of every pilot passes here, so
 * this is where ESI's error limit is kept: while it is spent the read fails
 * at once with EsiErrorLimitPause, and no request leaves.
 */
export async function fetchEveEsi(path: string, options: EsiReadOptions = {}): Promise<GatewayResponse> {
  refuseWhileEsiPaused();
  const args: Record<string, unknown> = { path };
  if (options.characterId !== undefined) args.characterId = options.characterId;
  if (options.etag !== undefined) args.etag = options.etag;
  const answer = readGatewayResponse(await invokeCommand('fetch_eve_esi', args));
  noteErrorLimit(answer);
  return answer;
}

/**
 * The names a pilot gave to some of their items (ships, containers), through
 * ESI's POST /v1/characters/{character_id}/assets/names/: the host sends the
 * IDs as the request's JSON body (1 to 1,000 distinct item IDs) with the
 * access token it holds for the pilot.
 */
export async function postEveEsiAssetNames(characterId: string, itemIds: readonly number[]): Promise<GatewayResponse> {
  refuseWhileEsiPaused();
  const path = `/v1/characters/${characterId}/assets/names/`;
  const answer = readGatewayResponse(await invokeCommand('post_eve_esi', { path, characterId, itemIds: [...itemIds] }));
  noteErrorLimit(answer);
  return answer;
}

export interface SaveFileAnswer {
  /** false when the player closed the dialog without choosing a file */
  saved: boolean;
  /** the chosen file's name (no folder) when saved */
  fileName: string | null;
}

// A call's arguments stay well below the bridge's limit: a chunk of this
// many UTF-16 units is at most three times as many bytes of JSON text.
const SAVE_CHUNK_UNITS = 256 * 1024;

/**
 * Asks the player where to save `contents` in the desktop's own save dialog
 * (the page never names a path; the host hands back a ticket for the file the
 * player chose) and sends the text in chunks; the host writes it beside the
 * chosen file and puts it in place only once all of it is written. Rejects
 * with the host's sentence when the file could not be written: nothing is
 * then in the chosen place.
 */
export async function saveFileAs(suggestedName: string, contents: string): Promise<SaveFileAnswer> {
  const choice = (await invokeCommand<unknown>('choose_save_file', { suggestedName })) as Record<string, unknown> | null;
  if (typeof choice !== 'object' || choice === null || choice.chosen !== true || typeof choice.saveId !== 'string') {
    return { saved: false, fileName: null };
  }
  const { saveId } = choice;
  let start = 0;
  for (;;) {
    let end = Math.min(contents.length, start + SAVE_CHUNK_UNITS);
    // Never split a surrogate pair between two chunks.
    if (end < contents.length && /[\uD800-\uDBFF]/.test(contents[end - 1])) end -= 1;
    const last = end >= contents.length;
    await invokeCommand('write_save_file', { saveId, chunk: contents.slice(start, end), last });
    if (last) break;
    start = end;
  }
  return { saved: true, fileName: typeof choice.fileName === 'string' ? choice.fileName : null };
}

/** One system's zKillboard losses of the past day, as the raw gateway answer. */
export async function fetchZkillSystemActivity(solarSystemId: number): Promise<GatewayResponse> {
  return readGatewayResponse(await invokeCommand('fetch_zkill_system_activity', { solarSystemId }), UNREADABLE_ZKILL);
}

const UNREADABLE_PILOT = 'ORVELLA could not read what its host answered about the pilot.';

/** Checks the host's pilot answer before anything reads it. */
export function readPilotAccess(value: unknown): PilotAccess {
  if (typeof value !== 'object' || value === null) throw UNREADABLE_PILOT;
  const raw = value as Record<string, unknown>;
  if (
    typeof raw.characterId !== 'string' ||
    !/^\d+$/.test(raw.characterId) ||
    typeof raw.characterName !== 'string' ||
    !Array.isArray(raw.scopes) ||
    typeof raw.expiresAt !== 'string'
  ) {
    throw UNREADABLE_PILOT;
  }
  return {
    characterId: raw.characterId,
    characterName: raw.characterName,
    scopes: raw.scopes.filter((scope): scope is string => typeof scope === 'string'),
    expiresAt: raw.expiresAt,
  };
}

/** EVE SSO's authorization endpoint, from the metadata the host reads. */
export async function fetchEveAuthorizationEndpoint(): Promise<string> {
  const endpoint = await invokeCommand<unknown>('fetch_eve_authorization_endpoint');
  if (typeof endpoint !== 'string') throw 'CCP SSO metadata is incomplete.';
  return endpoint;
}

/**
 * Hands the browser's authorization code and the attempt's PKCE verifier to
 * the host, which exchanges them, checks the access token and stores the
 * refresh token before it answers with the pilot.
 */
export async function exchangeEveAuthorizationCode(code: string, codeVerifier: string, clientId: string): Promise<PilotAccess> {
  return readPilotAccess(await invokeCommand('exchange_eve_authorization_code', { code, codeVerifier, clientId }));
}

/** Makes the host hold an access token of the pilot that lasts a while yet (one refresh grant when needed). */
export async function refreshEveAccess(characterId: string, clientId: string): Promise<PilotAccess> {
  return readPilotAccess(await invokeCommand('refresh_eve_access', { characterId, clientId }));
}

/**
 * Revokes the pilot's refresh token at CCP and removes it from the keyring.
 * Resolves with whether CCP accepted the revocation; fails only when the
 * keyring could not remove the token.
 */
export async function disconnectEvePilot(characterId: string, clientId: string): Promise<{ revoked: boolean }> {
  const answer = await invokeCommand<unknown>('disconnect_eve_pilot', { characterId, clientId });
  return { revoked: typeof answer === 'object' && answer !== null && (answer as { revoked?: unknown }).revoked === true };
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

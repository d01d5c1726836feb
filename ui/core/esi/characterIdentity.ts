// The pilot's identity: character, corporation and (when in one) alliance,
// read in sequence and kept as one stored entry. Any failure falls back to the
// stored identity of any age.
import { IMAGE_BASE_URL } from '../buildSettings';
import { cacheWriteGuard, characterCacheKey, isoTime, parseExpiry } from './esiCache';
import { esiUrl, headerValue } from './esiTransport';
import { liveDataDeps, type LiveDataDeps } from './liveDeps';
import type { LiveReadLabel } from '../provenance';
import { isPlainObject } from '../storage/storage';

export interface IdentityOrganisation {
  id: number;
  name: string;
  ticker?: string;
  [field: string]: unknown;
}

export interface CharacterIdentity {
  characterId: string;
  characterName: string;
  corporation: IdentityOrganisation;
  alliance?: IdentityOrganisation;
  portraitUrl: string;
  status: LiveReadLabel;
  fetchedAt: string;
}

export const IDENTITY_UNAVAILABLE_MESSAGE = 'CCP character identity is unavailable and no saved identity response exists.';
const UNREADABLE_MESSAGE = 'CCP ESI returned a response that ORVELLA could not read.';
const DEFAULT_LIFETIME_MS = 900_000;

export function identityCacheKey(characterId: string): string {
  return characterCacheKey(characterId, 'identity');
}

export function identityStatusMessage(status: number): string {
  return `CCP ESI returned ${status} while loading character identity.`;
}

export function portraitUrl(characterId: string): string {
  return `${IMAGE_BASE_URL}/characters/${encodeURIComponent(characterId)}/portrait?size=128`;
}

function isPositiveId(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

function readOrganisation(value: unknown, id: number): IdentityOrganisation | undefined {
  if (!isPlainObject(value) || typeof value.name !== 'string') return undefined;
  const organisation: IdentityOrganisation = { ...value, id, name: value.name };
  if (typeof value.ticker !== 'string' || value.ticker === '') delete organisation.ticker;
  return organisation;
}

/** A stored identity record, or undefined when it is not one. */
function readStoredIdentity(characterId: string, data: unknown, fetchedAt: string): CharacterIdentity | undefined {
  if (!isPlainObject(data) || typeof data.characterName !== 'string' || !isPlainObject(data.corporation)) return undefined;
  const corporation = isPositiveId(data.corporation.id) ? readOrganisation(data.corporation, data.corporation.id) : undefined;
  if (!corporation) return undefined;
  const identity: CharacterIdentity = {
    characterId,
    characterName: data.characterName,
    corporation,
    portraitUrl: portraitUrl(characterId),
    status: 'CACHED DATA',
    fetchedAt,
  };
  if (data.alliance !== undefined) {
    const alliance = isPlainObject(data.alliance) && isPositiveId(data.alliance.id) ? readOrganisation(data.alliance, data.alliance.id) : undefined;
    if (!alliance) return undefined;
    identity.alliance = alliance;
  }
  return identity;
}

interface Answer {
  body: unknown;
  expiresAt: number;
}

export async function loadCharacterIdentity(
  characterId: string,
  overrides: Partial<LiveDataDeps> = {},
): Promise<CharacterIdentity> {
  const deps = liveDataDeps(overrides);
  const cacheKey = identityCacheKey(characterId);
  // Taken first: a load running while the pilot is disconnected stores nothing.
  const stillCurrent = cacheWriteGuard(cacheKey);
  const entry = await deps.cache.load(cacheKey);
  const cached = entry ? readStoredIdentity(characterId, entry.data, entry.fetchedAt) : undefined;
  if (entry && cached) {
    const expiry = parseExpiry(entry.expiresAt);
    if (expiry !== undefined && expiry > deps.now()) return cached;
  }

  try {
    await deps.ensureAccess(characterId);
    const read = async (path: string): Promise<Answer> => {
      const response = await deps.transport(esiUrl(path), { characterId });
      if (response.status < 200 || response.status > 299) throw new Error(identityStatusMessage(response.status));
      let body: unknown;
      try {
        body = JSON.parse(response.body);
      } catch {
        throw new Error(UNREADABLE_MESSAGE);
      }
      const expires = parseExpiry(headerValue(response.headers, 'Expires'));
      return { body, expiresAt: expires ?? deps.now() + DEFAULT_LIFETIME_MS };
    };

    const character = await read(`/v5/characters/${encodeURIComponent(characterId)}/`);
    const record = character.body;
    // The IDs become parts of request paths: only positive integers are taken.
    if (!isPlainObject(record) || typeof record.name !== 'string' || !isPositiveId(record.corporation_id)) {
      throw new Error(UNREADABLE_MESSAGE);
    }
    const allianceId = record.alliance_id;
    if (allianceId !== undefined && allianceId !== null && !isPositiveId(allianceId)) throw new Error(UNREADABLE_MESSAGE);

    const corporationAnswer = await read(`/v5/corporations/${record.corporation_id}/`);
    const corporation = readOrganisation(corporationAnswer.body, record.corporation_id);
    if (!corporation) throw new Error(UNREADABLE_MESSAGE);
    const expiries = [character.expiresAt, corporationAnswer.expiresAt];

    let alliance: IdentityOrganisation | undefined;
    if (isPositiveId(allianceId)) {
      const allianceAnswer = await read(`/v4/alliances/${allianceId}/`);
      alliance = readOrganisation(allianceAnswer.body, allianceId);
      if (!alliance) throw new Error(UNREADABLE_MESSAGE);
      expiries.push(allianceAnswer.expiresAt);
    }

    const fetchedAt = isoTime(deps.now());
    const identity: CharacterIdentity = {
      characterId,
      characterName: record.name,
      corporation,
      portraitUrl: portraitUrl(characterId),
      status: 'LIVE DATA',
      fetchedAt,
    };
    if (alliance) identity.alliance = alliance;
    try {
      await deps.cache.save(cacheKey, { data: identity, expiresAt: isoTime(Math.min(...expiries)), fetchedAt }, stillCurrent);
    } catch {
      // A refused write (store full) keeps the live answer; the next load stores it.
    }
    return identity;
  } catch (error) {
    // After a disconnect only what is stored now may stand in, not the entry read before.
    const now = stillCurrent() ? entry : await deps.cache.load(cacheKey);
    const fallback = now ? readStoredIdentity(characterId, now.data, now.fetchedAt) : undefined;
    if (fallback) return fallback;
    throw new Error(IDENTITY_UNAVAILABLE_MESSAGE, { cause: error });
  }
}

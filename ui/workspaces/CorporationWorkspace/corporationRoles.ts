// The pilot's own general corporation roles (names only). Identifies what the
// pilot may do; it never unlocks corporation data.
import { characterCacheKey } from '../../core/esi/esiCache';
import { EsiClient, EsiClientError } from '../../core/esi/esiClient';
import { liveDataDeps, type LiveDataDeps } from '../../core/esi/liveDeps';
import { readWithStoredFallback } from '../../core/esi/storedFallback';
import type { LiveReadLabel } from '../../core/provenance';
import { isPlainObject } from '../../core/storage/storage';

export interface CorporationRoles {
  roles: string[];
  status: LiveReadLabel;
  fetchedAt: string;
  /** Set when the stored roles stand in because the live read failed: the failure's sentence. */
  refreshFailure?: string;
}

export const ROLES_SCOPE = 'esi-characters.read_corporation_roles.v1';
export const FITTINGS_SCOPE = 'esi-fittings.read_fittings.v1';

/** The general role names; a body without a `roles` list has none. */
export function readRoleNames(data: unknown): string[] {
  if (!isPlainObject(data)) {
    throw new EsiClientError('UNAVAILABLE', 'CCP ESI returned a response that ORVELLA could not read.');
  }
  return Array.isArray(data.roles) ? data.roles.filter((role): role is string => typeof role === 'string') : [];
}

/** A role as players read it: ESI's "Hangar_Take_1" is "Hangar Take 1" in game. */
export function roleDisplayName(role: string): string {
  return role.replace(/_+/g, ' ').replace(/\s+/g, ' ').trim();
}

export async function loadCorporationRoles(characterId: string, overrides: Partial<LiveDataDeps> = {}): Promise<CorporationRoles> {
  const deps = liveDataDeps(overrides);
  const client = new EsiClient({ fetcher: deps.transport, cache: deps.cache, now: deps.now });
  const cacheKey = characterCacheKey(characterId, 'corporation-roles');
  // Any failure (no access, an outage, a limit) falls back to the stored roles.
  const read = await readWithStoredFallback(deps.cache, cacheKey, async () => {
    await deps.ensureAccess(characterId);
    return client.get<unknown>(`/v3/characters/${encodeURIComponent(characterId)}/roles/`, cacheKey, characterId);
  });
  return {
    roles: readRoleNames(read.data),
    status: read.status,
    fetchedAt: read.fetchedAt,
    ...(read.refreshFailure !== undefined ? { refreshFailure: read.refreshFailure } : {}),
  };
}

/** The permission note's sentence for the scopes the pilot granted. */
export function permissionSentence(scopes: readonly string[]): string {
  const fittings = scopes.includes(FITTINGS_SCOPE);
  const roles = scopes.includes(ROLES_SCOPE);
  if (fittings && roles) {
    return 'Read-only CCP saved-fitting and personal-role permissions are authorized. These feeds refresh automatically while this workspace is open.';
  }
  if (fittings) return 'CCP saved-fitting permission is authorized. Reconnect this character in Settings to authorize the personal-role permission.';
  if (roles) return 'CCP personal-role permission is authorized. Reconnect this character in Settings to authorize the saved-fitting permission.';
  return 'Reconnect this character in Settings once to authorize saved-fitting and personal-role read permissions.';
}

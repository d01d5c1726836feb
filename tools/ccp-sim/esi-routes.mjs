// The ESI routes the simulator serves, each with the versions CCP still
// answers it under. CCP's published document lists routes without a version;
// the versioned forms ("/v5/corporations/{corporation_id}/") are CCP's legacy
// aliases of them, and a version that is not among them gets a 404, exactly
// like a path CCP never had.

/** Route (as the published document spells it) → versions served beside it. */
export const PUBLISHED_VERSIONS = {
  '/alliances/{alliance_id}': [3, 4],
  '/characters/{character_id}': [5],
  '/characters/{character_id}/assets': [5],
  '/characters/{character_id}/attributes': [1],
  '/characters/{character_id}/fittings': [2],
  '/characters/{character_id}/roles': [2, 3],
  '/characters/{character_id}/skillqueue': [2],
  '/characters/{character_id}/skills': [4],
  '/corporations/{corporation_id}': [5],
  '/killmails/{killmail_id}/{killmail_hash}': [1],
  '/markets/prices': [1],
  '/markets/{region_id}/orders': [1],
  '/universe/regions/{region_id}': [1],
  '/universe/stations/{station_id}': [2],
  '/universe/system_jumps': [1],
  '/universe/system_kills': [2],
  '/universe/types/{type_id}': [3],
};

/** The routes CCP answers to a POST, with their versions. */
export const PUBLISHED_POST_VERSIONS = {
  '/characters/{character_id}/assets/names': [1],
};

const PARAMETER = /\{([a-z_]+)\}/g;

function templatePattern(route) {
  const source = route.replace(/[.*+?^$()|[\]\\]/g, '\\$&').replace(PARAMETER, '([^/]+)');
  return new RegExp(`^${source}$`);
}

/**
 * Splits a versioned path ("/v4/characters/1/skills/", no query) into the
 * route it is an alias of, its version and its parameters; null when the path
 * has no version, no trailing slash or matches none of `routes`.
 */
export function matchVersionedPath(path, routes = Object.keys(PUBLISHED_VERSIONS)) {
  const m = /^\/v(\d{1,3})(\/.*[^/])\/$/.exec(path);
  if (!m) return null;
  for (const route of routes) {
    const values = templatePattern(route).exec(m[2]);
    if (!values) continue;
    const names = [...route.matchAll(PARAMETER)].map((p) => p[1]);
    try {
      const params = Object.fromEntries(names.map((name, i) => [name, decodeURIComponent(values[i + 1])]));
      return { route, version: Number(m[1]), params };
    } catch {
      return null; // a malformed percent escape names nothing
    }
  }
  return null;
}

/** True when CCP answers `route` under version `version` to a `method` ('GET' or 'POST'). */
export function isPublishedVersion(route, version, method = 'GET') {
  const versions = method.toUpperCase() === 'POST' ? PUBLISHED_POST_VERSIONS : PUBLISHED_VERSIONS;
  return (versions[route] ?? []).includes(version);
}

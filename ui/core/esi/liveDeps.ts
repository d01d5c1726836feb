// Collaborators of the pilot data loaders, replaceable in tests.
import { getCharacterAccessToken } from '../session/accessToken';
import { esiResponseCache, type EsiResponseCache } from './esiCache';
import { EsiTransport, type EsiFetcher } from './esiTransport';

export interface LiveDataDeps {
  /** Current time in milliseconds since the epoch. */
  now: () => number;
  getAccessToken: (characterId: string) => Promise<string>;
  transport: EsiFetcher;
  cache: Pick<EsiResponseCache, 'load' | 'save'>;
}

export function liveDataDeps(overrides: Partial<LiveDataDeps> = {}): LiveDataDeps {
  return {
    now: overrides.now ?? (() => Date.now()),
    getAccessToken: overrides.getAccessToken ?? getCharacterAccessToken,
    transport: overrides.transport ?? EsiTransport,
    cache: overrides.cache ?? esiResponseCache,
  };
}

// Collaborators of the pilot data loaders, replaceable in tests.
import { ensureCharacterAccess } from '../session/hostAccess';
import { esiResponseCache, type EsiResponseCache } from './esiCache';
import { EsiTransport, type EsiFetcher } from './esiTransport';

export interface LiveDataDeps {
  /** Current time in milliseconds since the epoch. */
  now: () => number;
  /** Resolves once the host holds a usable access token of the pilot; fails with why not. */
  ensureAccess: (characterId: string) => Promise<unknown>;
  transport: EsiFetcher;
  cache: Pick<EsiResponseCache, 'load' | 'save'>;
}

export function liveDataDeps(overrides: Partial<LiveDataDeps> = {}): LiveDataDeps {
  return {
    now: overrides.now ?? (() => Date.now()),
    ensureAccess: overrides.ensureAccess ?? ensureCharacterAccess,
    transport: overrides.transport ?? EsiTransport,
    cache: overrides.cache ?? esiResponseCache,
  };
}

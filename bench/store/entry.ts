// The pieces the store benchmark runs inside the real app's page: the
// response store, the character sync with the real host transport, and the
// simulator's hangar generator for rows of a given count.
export { EsiResponseCache, clearCharacterEsiCache } from '../../ui/core/esi/esiCache';
export { createCharacterSync } from '../../ui/core/esi/characterSync';
export { EsiTransport, esiUrl } from '../../ui/core/esi/esiTransport';
export { ensureCharacterAccess } from '../../ui/core/session/hostAccess';
export { generateLargeHangar } from '../../tools/ccp-sim/largeHangar.mjs';

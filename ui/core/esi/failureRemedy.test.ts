import { describe, expect, it } from 'vitest';
import { EsiClientError } from './esiClient';
import { failureRemedy } from './failureRemedy';

describe('failure remedy', () => {
  it.each([
    ['a 503', new EsiClientError('UNAVAILABLE', 'ESI returned 503.'), 'wait'],
    ['a 420', new EsiClientError('UNAVAILABLE', 'ESI returned 420.'), 'wait'],
    ['a spent error limit', new EsiClientError('ERROR_LIMIT_REACHED', 'ESI error limit reached. Requests are paused until CCP resets it.'), 'wait'],
    ['a rate limit', new EsiClientError('RATE_LIMITED', 'ESI asked ORVELLA to slow down.'), 'wait'],
    ['the host not reaching ESI', 'ORVELLA could not reach CCP ESI. Check your internet connection and try again.', 'wait'],
    ['a timeout', new Error('The CCP request timed out.'), 'wait'],
    ['nothing stored during an outage', new EsiClientError('UNAVAILABLE', 'ESI is unavailable and no saved response exists.'), 'wait'],
    ['a refused sign-in', 'CCP could not refresh the secure EVE connection. Connect the character again in Settings.', 'reconnect'],
    ['a missing token', new Error('No protected EVE connection was found. Connect the character again in Settings.'), 'reconnect'],
    ['no token at all', new EsiClientError('AUTH_REQUIRED', 'Connect an EVE character before requesting protected ESI data.'), 'reconnect'],
    ['a 403', new EsiClientError('UNAVAILABLE', 'ESI returned 403.'), 'reconnect'],
    ['a 404', new EsiClientError('UNAVAILABLE', 'ESI returned 404.'), 'unknown'],
    ['no reason', undefined, 'unknown'],
  ] as const)('after %s: %s', (_label, error, remedy) => {
    expect(failureRemedy(error)).toBe(remedy);
  });
});

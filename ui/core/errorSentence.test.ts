import { describe, expect, it } from 'vitest';
import { EsiClientError } from './esi/esiClient';
import { errorSentence, withNextStep } from './errorSentence';

const FALLBACK = 'Live EVE data could not be loaded.';
const HOST = 'ORVELLA could not reach the system keyring. Check that it is unlocked, then try again.';

describe('errorSentence', () => {
  it.each([
    ['an Error', new Error('CCP assets are unavailable.'), 'CCP assets are unavailable.', 'CCP assets are unavailable.'],
    ['an error record', { message: 'ESI returned 503.' }, 'ESI returned 503.', 'ESI returned 503.'],
    ['a bare host sentence', HOST, FALLBACK, HOST],
    ['a blank bare text', '  ', FALLBACK, FALLBACK],
    ['an Error without a message', new Error(''), FALLBACK, FALLBACK],
    ['a message that is not text', { message: 7 }, FALLBACK, FALLBACK],
    ['nothing', undefined, FALLBACK, FALLBACK],
  ])('%s', (_name, error, withFallback, shown) => {
    expect(errorSentence(error, FALLBACK)).toBe(withFallback);
    expect(errorSentence(error, FALLBACK, 'show')).toBe(shown);
  });

  it('reads the message of a typed ESI error', () => {
    expect(errorSentence(new EsiClientError('UNAVAILABLE', 'ESI returned 503.'), FALLBACK)).toBe('ESI returned 503.');
  });

  it('adds the next step unless the sentence already says to try again', () => {
    expect(withNextStep('The code expired.', 'Press CONNECT EVE CHARACTER to try again.')).toBe(
      'The code expired. Press CONNECT EVE CHARACTER to try again.',
    );
    expect(withNextStep(HOST, 'Press CONNECT EVE CHARACTER to try again.')).toBe(HOST);
  });
});

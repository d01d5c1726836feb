// What helps after a failed read of a pilot's data. Only a refused or missing
// sign-in is mended by connecting the pilot again; an outage, a rate limit, a
// spent error limit or a network that did not answer pass by waiting.
import { errorSentence } from '../errorSentence';
import { isEsiClientError } from './esiClient';

export type FailureRemedy = 'reconnect' | 'wait' | 'unknown';

const SIGN_IN_SENTENCES = /connect the character again|sign in again|no longer accepts|Connect an EVE character/i;
const PASSING_SENTENCES = /could not reach|timed? ?out|slow down|error limit|ESI is unavailable|requests are paused/i;

export function failureRemedy(error: unknown): FailureRemedy {
  if (isEsiClientError(error)) {
    if (error.kind === 'AUTH_REQUIRED') return 'reconnect';
    if (error.kind === 'RATE_LIMITED' || error.kind === 'ERROR_LIMIT_REACHED') return 'wait';
  }
  const sentence = errorSentence(error, '', 'show');
  const status = /ESI returned (\d{3})\./.exec(sentence)?.[1];
  if (status !== undefined) {
    if (status === '401' || status === '403') return 'reconnect';
    if (status === '420' || status === '429' || status.startsWith('5')) return 'wait';
    return 'unknown';
  }
  if (SIGN_IN_SENTENCES.test(sentence)) return 'reconnect';
  if (PASSING_SENTENCES.test(sentence)) return 'wait';
  return 'unknown';
}

import { describe, expect, it } from 'vitest';
import { connectedSentence } from '../../core/session/credentialWording';
import { connectionSentence, statusLine } from './connectionSentence';

const AURA = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const LAPSED = 'CCP no longer accepts the stored sign-in of Aura Vesper. Sign in again and choose Aura Vesper on CCP’s page to reconnect.';

describe('connection sentence', () => {
  it.each([
    ['no pilot', undefined, undefined, 'No character connected.'],
    ['a working pilot', AURA, 'live', connectedSentence('Aura Vesper')],
    ['a pilot not yet asked for', AURA, undefined, connectedSentence('Aura Vesper')],
    ['a lapsed pilot', AURA, 'lapsed', LAPSED],
  ] as const)('names %s as it is', (_label, pilot, access, sentence) => {
    expect(connectionSentence(pilot, access)).toBe(sentence);
  });

  it('never calls a lapsed pilot connected, but keeps any other message of the run', () => {
    expect(statusLine(connectedSentence('Aura Vesper'), AURA, 'lapsed')).toBe(LAPSED);
    expect(statusLine(null, AURA, 'lapsed')).toBe(LAPSED);
    expect(statusLine('CCP sign-in opened in your browser.', AURA, 'lapsed')).toBe('CCP sign-in opened in your browser.');
    expect(statusLine(connectedSentence('Aura Vesper'), AURA, 'live')).toBe(connectedSentence('Aura Vesper'));
  });
});

// Sentences that say where refresh tokens live. The Linux build keeps them in the desktop's
// Secret Service keyring, so there they name the keyring; a Windows build names the
// Credential Manager it really uses.
const onWindows = typeof navigator !== 'undefined' && /Windows/i.test(navigator.userAgent);

const STORE_NAME = onWindows ? 'Windows Credential Manager' : 'the system keyring';

export function connectedSentence(characterName: string): string {
  return `Connected as ${characterName}. Refresh token protected by ${STORE_NAME}.`;
}

export const CREDENTIAL_FACT_TITLE = onWindows ? 'WINDOWS PROTECTED' : 'KEYRING PROTECTED';
export const CREDENTIAL_FACT_TEXT = `Refresh tokens are stored in ${STORE_NAME}, never in local storage.`;
export const CREDENTIAL_RETRY_SENTENCE = onWindows
  ? 'Check that Windows Credential Manager is available, then try again.'
  : 'Check that the system keyring is unlocked, then try again.';
export const TOUR_ACCOUNT_BODY =
  'ORVELLA sends you to CCP’s official sign-in page. The app never asks for or sees your EVE password. ' +
  'Authorization can be removed at any time, and protected refresh credentials are stored by ' +
  `${onWindows ? 'Windows' : 'the system keyring'}—not in a plain text file.`;
export const TRUST_CARD_TEXT =
  `ORVELLA uses official EVE SSO, stores protected refresh credentials with ${onWindows ? 'Windows' : 'the system keyring'}, ` +
  'labels its data sources, and never controls the EVE client. It does not ask for your EVE password, automate ' +
  'gameplay, or sell your character data.';

// This build keeps refresh tokens in the desktop's Secret Service keyring, so every sentence
// about where credentials live names the keyring.
export const CREDENTIAL_STORE_NAME = 'the system keyring';

export function connectedSentence(characterName: string): string {
  return `Connected as ${characterName}. Refresh token protected by ${CREDENTIAL_STORE_NAME}.`;
}

export const CREDENTIAL_FACT_TITLE = 'KEYRING PROTECTED';
export const CREDENTIAL_FACT_TEXT = 'Refresh tokens are stored in the system keyring, never local storage.';
export const TOUR_ACCOUNT_BODY =
  'ORVELLA sends you to CCP’s official sign-in page. The app never asks for or sees your EVE password. ' +
  'Authorization can be removed at any time, and protected refresh credentials are stored by the system ' +
  'keyring—not in a plain text file.';
export const TRUST_CARD_TEXT =
  'ORVELLA uses official EVE SSO, stores protected refresh credentials with the system keyring, labels its ' +
  'data sources, and never controls the EVE client. It does not ask for your EVE password, automate gameplay, ' +
  'or sell your character data.';

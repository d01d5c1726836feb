import { saveEveRefreshToken, startSsoCallbackListener } from '../../core/host/commands';
import { openExternalUrl } from '../../core/host/invokeCommand';
import { addPilot } from '../../core/session/pilotStore';
import {
  buildAuthorizationUrl,
  clearPkceAttempt,
  createPkceAttempt,
  exchangeAuthorizationCode,
  fetchSsoMetadata,
  loadPkceAttempt,
  parseSignInReturn,
  PKCE_STORAGE_KEY,
  savePkceAttempt,
  statesMatch,
  verifyAccessToken,
} from '../../core/session/sso';
import { REDIRECT_URI, type SsoConfig } from '../../core/session/ssoConfig';
import { readStoredText } from '../../core/storage/storage';
import { connectedSentence } from '../credentialStoreWording';
import { getConnectionActivity, updateConnectionActivity } from './connectionActivity';
import { messageOf } from './errorMessage';
import { pollForSignInReturn } from './signInReturnPolling';

const report = (message: string) => updateConnectionActivity({ message });

/** Opens CCP's sign-in page and starts waiting for the browser's return. */
export async function startCharacterSignIn(config: SsoConfig): Promise<void> {
  if (getConnectionActivity().busy) return;
  if (config.clientId.trim() === '') {
    report('Add your public CCP application client ID first.');
    return;
  }
  if (config.redirectUri !== REDIRECT_URI) {
    report('Use the registered ORVELLA redirect URI: http://localhost:8765/callback.');
    return;
  }
  updateConnectionActivity({ busy: true, message: 'Preparing secure CCP sign-in…' });
  try {
    // While an earlier attempt's listener still waits, the host refuses here and that attempt
    // keeps its stored session and its polling.
    await startSsoCallbackListener();
    const attempt = await createPkceAttempt();
    savePkceAttempt(attempt);
    const metadata = await fetchSsoMetadata();
    await openExternalUrl(buildAuthorizationUrl(metadata.authorization_endpoint, config, attempt));
    pollForSignInReturn((url) => void completeCharacterSignIn(url, config));
    updateConnectionActivity({
      busy: false,
      message: 'CCP sign-in opened in your browser. ORVELLA is waiting securely for its local return.',
    });
  } catch (error) {
    updateConnectionActivity({ busy: false, message: messageOf(error, 'Could not open secure CCP sign-in.') });
  }
}

/** Checks a captured return against the stored attempt and connects the pilot it names. */
export async function completeCharacterSignIn(url: string, config: SsoConfig): Promise<void> {
  const parsed = parseSignInReturn(url);
  if (parsed.kind === 'error') {
    report(parsed.message);
    return;
  }
  if (readStoredText(PKCE_STORAGE_KEY, 'session') === undefined) {
    report('No matching sign-in attempt was found. Start the connection again from ORVELLA.');
    return;
  }
  const attempt = loadPkceAttempt();
  if (!attempt) {
    report('The saved sign-in session is invalid. Start the connection again.');
    return;
  }
  if (!statesMatch(attempt.state, parsed.state)) {
    // The stored attempt stays: the genuine return may still arrive.
    report('Sign-in return rejected because its security state did not match.');
    return;
  }

  updateConnectionActivity({ busy: true, message: 'Verifying CCP response…' });
  try {
    const metadata = await fetchSsoMetadata();
    const tokens = await exchangeAuthorizationCode(metadata, config.clientId, config.redirectUri, parsed.code, attempt);
    const identity = await verifyAccessToken(tokens.accessToken, metadata);
    // The pilot is listed only once its refresh token is safely in the vault.
    await saveEveRefreshToken({ characterId: identity.characterId, refreshToken: tokens.refreshToken });
    addPilot({ characterId: identity.characterId, characterName: identity.characterName, scopes: identity.scopes });
    clearPkceAttempt();
    updateConnectionActivity({
      busy: false,
      selectedCharacterId: identity.characterId,
      message: connectedSentence(identity.characterName),
    });
  } catch (error) {
    updateConnectionActivity({ busy: false, message: messageOf(error, 'The secure connection could not be completed.') });
  }
}

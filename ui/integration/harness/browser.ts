// What the user's browser does with the authorization URL: load it, follow
// SSO's redirect to the loopback return address, load that page.
export async function followAuthorizationInBrowser(authorizationUrl: string): Promise<{ returnUrl: string; page: string }> {
  const consent = await fetch(authorizationUrl, { redirect: 'manual' });
  await consent.arrayBuffer();
  const location = consent.headers.get('location');
  if (consent.status < 300 || consent.status > 399 || !location) {
    throw new Error(`EVE SSO answered the authorization with ${consent.status} and no redirect.`);
  }
  const returnUrl = new URL(location, authorizationUrl).href;
  const landing = await fetch(returnUrl, { redirect: 'manual' });
  return { returnUrl, page: await landing.text() };
}

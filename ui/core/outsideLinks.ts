// Outside pages (cited sources, zKillboard) open in the system browser, never
// inside the app's window. Every outside link of the UI opens through here.
import { openExternalUrl } from './host/commands';

export function openOutsideLink(url: string): Promise<void> {
  return openExternalUrl(url);
}

/** Said beside a link whose page could not be opened. */
export function outsideLinkFailure(url: string): string {
  return `ORVELLA could not open the page. Visit ${url} in your browser.`;
}

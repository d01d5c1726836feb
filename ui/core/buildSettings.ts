// Values fixed when the UI is built (see vite.config.ts).
declare const __ORVELLA_SSO_BASE_URL__: string;
declare const __ORVELLA_IMAGE_BASE_URL__: string;
declare const __ORVELLA_ZKILL_BASE_URL__: string;
declare const __ORVELLA_SSO_CLIENT_ID__: string;

export const SSO_BASE_URL: string = __ORVELLA_SSO_BASE_URL__;
export const IMAGE_BASE_URL: string = __ORVELLA_IMAGE_BASE_URL__;
/** zKillboard's site; community links are built under it. */
export const ZKILL_BASE_URL: string = __ORVELLA_ZKILL_BASE_URL__;
export const BUILT_IN_SSO_CLIENT_ID: string = __ORVELLA_SSO_CLIENT_ID__;
export const APP_VERSION = '0.9.43';

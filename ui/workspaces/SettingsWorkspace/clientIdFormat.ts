const CLIENT_ID = /^[0-9a-f]{32}$/;

export const CLIENT_ID_FORMAT_MESSAGE =
  'The client ID must be exactly 32 lowercase hexadecimal characters (0–9 and a–f).';

export function isClientIdWellFormed(clientId: string): boolean {
  return CLIENT_ID.test(clientId);
}

// One logged wormhole connection, read leniently from storage.
import { copyOwnFields, textField } from '../../core/storage/lenientRecord';
import { readLocalLog, writeLocalLog, type StoredList } from '../../core/storage/localLog';
import { isPlainObject } from '../../core/storage/storage';

export const WORMHOLE_LIFETIMES = ['Stable', 'End of life', 'Critical'] as const;
export const WORMHOLE_MASSES = ['Stable', 'Reduced', 'Critical'] as const;
export const DEFAULT_WORMHOLE_ORIGIN = 'Brapelille';

export interface WormholeConnection {
  id: string;
  origin: string;
  destination: string;
  lifetime: string;
  mass: string;
  discoveredAt: string;
  notes: string;
  bookmarkCreated: boolean;
  [field: string]: unknown;
}

/** The connection with its fields checked by type, or undefined for a non-object or a blank destination. */
export function readWormholeConnection(value: unknown): WormholeConnection | undefined {
  if (!isPlainObject(value)) return undefined;
  const destination = textField(value.destination);
  if (destination.trim() === '') return undefined;
  const storedId = textField(value.id);
  return {
    ...copyOwnFields(value),
    id: storedId !== '' ? storedId : crypto.randomUUID(),
    origin: textField(value.origin),
    destination,
    lifetime: textField(value.lifetime),
    mass: textField(value.mass),
    discoveredAt: textField(value.discoveredAt),
    notes: textField(value.notes),
    bookmarkCreated: value.bookmarkCreated === true,
  } as WormholeConnection;
}

export function connectionRoute(connection: WormholeConnection): string {
  return `${connection.origin} → ${connection.destination}`;
}

export function connectionStateLine(connection: WormholeConnection): string {
  return `${connection.lifetime} lifetime · ${connection.mass} mass · ${connection.discoveredAt}`;
}

export const WORMHOLES_KEY = 'orvella.wormholes.v1';

export function loadWormholes(): StoredList<WormholeConnection> {
  return readLocalLog(WORMHOLES_KEY, readWormholeConnection);
}

export function saveWormholes(records: readonly WormholeConnection[]): void {
  writeLocalLog(WORMHOLES_KEY, records);
}

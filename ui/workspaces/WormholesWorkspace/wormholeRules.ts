// WORMHOLES without React: a connection from the form.
import { DEFAULT_WORMHOLE_ORIGIN, type WormholeConnection } from './wormholeConnection';

export interface ConnectionForm {
  origin: string;
  destination: string;
  lifetime: string;
  mass: string;
  notes: string;
  bookmarkCreated: boolean;
  /** Taken when the blank form was prepared: at opening, or when the previous connection was saved. */
  discoveredAt: string;
}

export function emptyConnectionForm(preparedAt: Date): ConnectionForm {
  return {
    origin: DEFAULT_WORMHOLE_ORIGIN,
    destination: '',
    lifetime: 'Stable',
    mass: 'Stable',
    notes: '',
    bookmarkCreated: false,
    discoveredAt: preparedAt.toLocaleString(),
  };
}

/** The connection to log, or undefined when the destination is blank after trimming. */
export function createConnection(form: ConnectionForm, id: string): WormholeConnection | undefined {
  if (form.destination.trim() === '') return undefined;
  return {
    id,
    origin: form.origin,
    destination: form.destination,
    lifetime: form.lifetime,
    mass: form.mass,
    discoveredAt: form.discoveredAt,
    notes: form.notes,
    bookmarkCreated: form.bookmarkCreated,
  };
}

export const SAFETY_CHECKLIST = ['ENTRANCE BOOKMARKED', 'EXIT BOOKMARKED', 'PROBE LAUNCHER', 'SPARE PROBES', 'D-SCAN READY'] as const;

// WORMHOLES without React: a connection from the form or edited through it,
// and the list filter.
import { createLogFilter } from '../../shell/logs/logFilter';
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

/** The form filled with a logged connection, to edit it. */
export function connectionForm(connection: WormholeConnection): ConnectionForm {
  const { origin, destination, lifetime, mass, notes, bookmarkCreated, discoveredAt } = connection;
  return { origin, destination, lifetime, mass, notes, bookmarkCreated, discoveredAt };
}

/**
 * The connection with the form's values, keeping its ID, its discovery time
 * and other fields; undefined for a blank destination.
 */
export function editConnection(connection: WormholeConnection, form: ConnectionForm): WormholeConnection | undefined {
  if (form.destination.trim() === '') return undefined;
  const { origin, destination, lifetime, mass, notes, bookmarkCreated } = form;
  return { ...connection, origin, destination, lifetime, mass, notes, bookmarkCreated };
}

export const ALL_LIFETIMES = 'ALL LIFETIMES';

const byConnectionText = createLogFilter<WormholeConnection>(
  (connection) => `${connection.origin}\n${connection.destination}\n${connection.lifetime}\n${connection.mass}\n${connection.discoveredAt}\n${connection.notes}`,
);

/** Connections of the chosen lifetime whose systems, state, time or notes hold the text (any case). */
export function filterConnections(connections: readonly WormholeConnection[], text: string, lifetime: string): readonly WormholeConnection[] {
  return byConnectionText(connections, text, lifetime === ALL_LIFETIMES ? undefined : (connection) => connection.lifetime === lifetime);
}

export const SAFETY_CHECKLIST = ['ENTRANCE BOOKMARKED', 'EXIT BOOKMARKED', 'PROBE LAUNCHER', 'SPARE PROBES', 'D-SCAN READY'] as const;

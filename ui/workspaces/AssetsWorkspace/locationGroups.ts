// Assets and hulls grouped by their direct location, most entries first, then
// by label in locale order.
import type { StationInfo } from '../../core/esi/stationNames';
import { compareNames } from '../../static/nameOrder';

export interface LocationLabel {
  label: string;
  detail: string;
}

export interface LocationGroup<T> {
  key: string;
  label: string;
  detail: string;
  entries: T[];
}

export const UNRESOLVED_DETAIL = 'Unresolved location · CCP has not supplied a verified name';

/** Splits a group key at its last ":" into location type and ID text. */
export function splitLocationKey(key: string): { locationType: string; locationId: string } {
  const at = key.lastIndexOf(':');
  return { locationType: key.slice(0, at), locationId: key.slice(at + 1) };
}

export function locationLabel(
  key: string,
  stations: ReadonlyMap<number, StationInfo>,
  systemName: (systemId: number) => string | undefined,
): LocationLabel {
  const { locationType, locationId } = splitLocationKey(key);
  if (locationType === 'station') {
    const station = stations.get(Number(locationId));
    if (station) {
      const system = station.systemId === null ? undefined : systemName(station.systemId);
      return { label: station.name, detail: system ? `${system} · CCP ESI station` : 'CCP ESI station' };
    }
  }
  return { label: `${locationType.toUpperCase()} #${locationId}`, detail: UNRESOLVED_DETAIL };
}

/** Groups entries by key, keeping snapshot order inside each group. */
export function groupByLocation<T>(
  entries: Iterable<T>,
  keyOf: (entry: T) => string,
  labelOf: (key: string) => LocationLabel,
): LocationGroup<T>[] {
  const byKey = new Map<string, T[]>();
  for (const entry of entries) {
    const key = keyOf(entry);
    const members = byKey.get(key);
    if (members) members.push(entry);
    else byKey.set(key, [entry]);
  }
  const groups: LocationGroup<T>[] = [];
  for (const [key, members] of byKey) groups.push({ key, ...labelOf(key), entries: members });
  return groups.sort((a, b) => b.entries.length - a.entries.length || compareNames(a.label, b.label));
}

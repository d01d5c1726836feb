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

/**
 * Each location's place in the locale order of the labels, worked out once so
 * that regrouping on a keystroke compares numbers instead of collating
 * thousands of labels again.
 */
export function labelRanks(keys: Iterable<string>, labelOf: (key: string) => LocationLabel): ReadonlyMap<string, number> {
  const labelled = Array.from(keys, (key) => ({ key, label: labelOf(key).label }));
  labelled.sort((a, b) => compareNames(a.label, b.label));
  return new Map(labelled.map((entry, rank) => [entry.key, rank]));
}

/**
 * Groups entries by key, keeping snapshot order inside each group. With
 * `ranks` (from labelRanks) equal-sized groups are ordered by rank; a key
 * without a rank falls back to comparing labels.
 */
export function groupByLocation<T>(
  entries: Iterable<T>,
  keyOf: (entry: T) => string,
  labelOf: (key: string) => LocationLabel,
  ranks?: ReadonlyMap<string, number>,
): LocationGroup<T>[] {
  const byKey = new Map<string, T[]>();
  for (const entry of entries) {
    const key = keyOf(entry);
    const members = byKey.get(key);
    if (members) members.push(entry);
    else byKey.set(key, [entry]);
  }
  return sortedGroups(byKey, labelOf, ranks);
}

/** Entries already grouped by key, as groups in display order: most entries first, then by label. */
export function sortedGroups<T>(
  byKey: ReadonlyMap<string, readonly T[]>,
  labelOf: (key: string) => LocationLabel,
  ranks?: ReadonlyMap<string, number>,
): LocationGroup<T>[] {
  const groups: LocationGroup<T>[] = [];
  for (const [key, members] of byKey) {
    const { label, detail } = labelOf(key);
    groups.push({ key, label, detail, entries: members as T[] });
  }
  return groups.sort((a, b) => {
    const bySize = b.entries.length - a.entries.length;
    if (bySize !== 0) return bySize;
    const rankA = ranks?.get(a.key);
    const rankB = ranks?.get(b.key);
    return rankA !== undefined && rankB !== undefined ? rankA - rankB : compareNames(a.label, b.label);
  });
}

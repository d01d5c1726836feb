// Where an owned ship is: follows containers and carrying ships up to a
// station or a solar system, through the snapshot's shared table.
import type { AssetTable } from '../../core/esi/assetTable';
import { itemIndexOf } from '../../core/esi/assetPlaces';
import type { StationInfo } from '../../core/esi/stationNames';
import { getSystemById } from '../../static/systems';

export interface ShipLocation {
  /** Station name, else system name, else "Unresolved <location_type> #<location_id>". */
  displayName: string;
  /** Name of the solar system the ship is in, when known. */
  stagingSystem?: string;
}

/** The ship with item ID `itemId` in `table`; a ship not in the table is placed by nothing. */
export function resolveShipLocation(
  itemId: number,
  table: AssetTable,
  stations: ReadonlyMap<number, StationInfo>,
): ShipLocation {
  const items = itemIndexOf(table);
  let current = items.rowOf(itemId);
  if (current < 0) return { displayName: `Unresolved item #${itemId}` };
  const seen = new Set<number>([current]);
  while (table.locationType(current) === 'item') {
    const locationId = table.locationId(current);
    const holder = locationId === null ? -1 : items.rowOf(locationId);
    if (holder < 0 || seen.has(holder)) break;
    seen.add(holder);
    current = holder;
  }
  const locationType = table.locationType(current);
  const locationId = table.locationId(current);
  let stationName: string | undefined;
  let systemId: number | null = null;
  if (locationType === 'station' && locationId !== null) {
    const station = stations.get(locationId);
    if (station) {
      stationName = station.name;
      systemId = station.systemId;
    }
  } else if (locationType === 'solar_system') {
    systemId = locationId;
  }
  const systemName = systemId === null ? undefined : getSystemById(systemId)?.name;
  return {
    displayName: stationName ?? systemName ?? `Unresolved ${locationType} #${locationId ?? 'unknown'}`,
    ...(systemName === undefined ? {} : { stagingSystem: systemName }),
  };
}

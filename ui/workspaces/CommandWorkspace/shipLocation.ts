// Where an owned ship is: follows containers and carrying ships up to a
// station or a solar system.
import type { EsiAssetRow } from '../../core/esi/characterSync';
import type { StationInfo } from '../../core/esi/stationNames';
import { getSystemById } from '../../static/systems';

export interface ShipLocation {
  /** Station name, else system name, else "Unresolved <location_type> #<location_id>". */
  displayName: string;
  /** Name of the solar system the ship is in, when known. */
  stagingSystem?: string;
}

/** Asset rows by `item_id`; build once per snapshot and share it between ships. */
export function indexAssets(assets: readonly EsiAssetRow[]): Map<number, EsiAssetRow> {
  const index = new Map<number, EsiAssetRow>();
  for (const row of assets) index.set(row.item_id, row);
  return index;
}

export function resolveShipLocation(
  ship: EsiAssetRow,
  assetsById: ReadonlyMap<number, EsiAssetRow>,
  stations: ReadonlyMap<number, StationInfo>,
): ShipLocation {
  let current = ship;
  const seen = new Set<number>([ship.item_id]);
  while (current.location_type === 'item') {
    const holder = assetsById.get(current.location_id);
    if (!holder || seen.has(holder.item_id)) break;
    seen.add(holder.item_id);
    current = holder;
  }
  let stationName: string | undefined;
  let systemId: number | null = null;
  if (current.location_type === 'station') {
    const station = stations.get(current.location_id);
    if (station) {
      stationName = station.name;
      systemId = station.systemId;
    }
  } else if (current.location_type === 'solar_system') {
    systemId = current.location_id;
  }
  const systemName = systemId === null ? undefined : getSystemById(systemId)?.name;
  return {
    displayName: stationName ?? systemName ?? `Unresolved ${current.location_type} #${current.location_id}`,
    ...(systemName === undefined ? {} : { stagingSystem: systemName }),
  };
}

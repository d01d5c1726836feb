// What the benchmark loads: the MY STUFF modules that pack, place, index,
// filter and group a snapshot, and the static tables its rows are drawn from.
export { assetTableFromRows } from '../../ui/core/esi/assetTable';
export { buildInventoryIndex, filterInventory, groupByPlace } from '../../ui/workspaces/AssetsWorkspace/inventoryIndex';
export { placeLabel } from '../../ui/workspaces/AssetsWorkspace/placeLabels';
export { buildFleetGroups } from '../../ui/workspaces/AssetsWorkspace/fleetGroups';
export { layoutGroupedLines } from '../../ui/shell/windowed';
export { loadTypeNames } from '../../ui/static/types';
export { allShips, getShipByTypeId } from '../../ui/static/ships';
export { allSystems, getSystemById } from '../../ui/static/systems';

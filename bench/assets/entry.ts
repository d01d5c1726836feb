// What the benchmark loads: the MY STUFF modules that index, filter and group a
// snapshot, and the static tables its rows are drawn from.
export { buildInventoryIndex, filterInventory } from '../../ui/workspaces/AssetsWorkspace/inventoryIndex';
export { groupByLocation, labelRanks, locationLabel, sortedGroups } from '../../ui/workspaces/AssetsWorkspace/locationGroups';
export { layoutInventory } from '../../ui/workspaces/AssetsWorkspace/inventoryLayout';
export { loadTypeNames } from '../../ui/static/types';
export { allShips } from '../../ui/static/ships';
export { allSystems, getSystemById } from '../../ui/static/systems';

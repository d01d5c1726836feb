// What the benchmark loads: the ship workspaces' own rules and tables.
export { allShips, getShipByTypeId } from '../../ui/static/ships';
export { loadModuleCatalog } from '../../ui/static/sdeFittings';
export { namedTrainedSkills } from '../../ui/static/eligibility';
export { searchHulls, hullVerdict } from '../../ui/workspaces/ShipsWorkspace/shipRules';
export { searchModules, ownedQuantity } from '../../ui/workspaces/FittingsWorkspace/fittingRules';
export { DED_SITE_RULES, gateText, hullReadiness, readinessText } from '../../ui/workspaces/CombatWorkspace/combatRules';

// What the benchmark loads: COMMAND's candidate rules and PLAN's ship filter.
export { computeCandidates } from '../../ui/workspaces/CommandWorkspace/operationCandidates';
export { indexAssets } from '../../ui/workspaces/CommandWorkspace/shipLocation';
export { eligibleShips } from '../../ui/workspaces/PlanWorkspace/planRules';
export { findRoute } from '../../ui/static/route';
export { allShips } from '../../ui/static/ships';
export { allSystems } from '../../ui/static/systems';
export { classifyHullActivities } from '../../ui/static/hullActivities';

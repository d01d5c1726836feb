// What the benchmark loads: CORPORATION's rules and the tables they read.
export { loadModuleCatalog } from '../../ui/static/sdeFittings';
export { loadTypeNames } from '../../ui/static/types';
export { allShips } from '../../ui/static/ships';
export { namedTrainedSkills } from '../../ui/static/eligibility';
export { fitReadiness, fitCopy } from '../../ui/workspaces/CorporationWorkspace/savedFitRules';
export { boardEntries, CORP_HUB_KEY, readCorpHub, saveCorpHub } from '../../ui/workspaces/CorporationWorkspace/corpHub';
export {
  createOperation, createPackage, createProject, createHaulingRequest, readOperation, readPackage, readProject, readHaulingRequest,
} from '../../ui/workspaces/CorporationWorkspace/hubEntries';

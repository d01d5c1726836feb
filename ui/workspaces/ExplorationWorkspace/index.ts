export { ExplorationWorkspace } from './ExplorationWorkspace';

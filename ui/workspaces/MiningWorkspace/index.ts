export { MiningWorkspace } from './MiningWorkspace';

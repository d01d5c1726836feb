export { WormholesWorkspace } from './WormholesWorkspace';

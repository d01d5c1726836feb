export { FittingsWorkspace } from './FittingsWorkspace';

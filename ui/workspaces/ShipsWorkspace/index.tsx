export { ShipsWorkspace } from './ShipsWorkspace';

export { MapWorkspace } from './MapWorkspace';

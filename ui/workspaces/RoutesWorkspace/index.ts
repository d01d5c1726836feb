export { RoutesWorkspace } from './RoutesWorkspace';

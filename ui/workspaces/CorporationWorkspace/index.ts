export { CorporationWorkspace } from './CorporationWorkspace';

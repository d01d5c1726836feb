export { CommandWorkspace } from './CommandWorkspace';

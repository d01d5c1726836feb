export { AssetsWorkspace } from './AssetsWorkspace';

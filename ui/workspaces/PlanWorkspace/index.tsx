export { PlanWorkspace } from './PlanWorkspace';

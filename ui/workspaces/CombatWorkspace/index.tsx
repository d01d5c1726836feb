export { CombatWorkspace } from './CombatWorkspace';

import { ReservedModuleView } from '../../shell/ReservedModuleView';

// Stands in until the workspace itself lands in this directory.
export function PlanWorkspace() {
  return <ReservedModuleView section="PLAN" />;
}
